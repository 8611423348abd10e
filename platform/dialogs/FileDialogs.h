// The open/save file service used by the level editor, which also asks its yes-or-no questions. A
// request shows its dialog and returns at once; the answer arrives later through the request's
// callback, in the frame the user confirms or cancels (answers Yes or No). The service never changes the working
// directory. The default service is the ImGui browser; tests install the scripted one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dialogs {

enum class FileDialogKind { Open, Save, Question };

// For a save: the question to ask before the chosen path (absolute) is given to the client, or ""
// when nothing would be replaced.
using ReplaceQuestion = std::function<std::string(const std::string& chosenPath)>;

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter = "*.*"; // patterns separated by ';' ("*.xml"); "", "*" and "*.*" list every file
    std::string initialDirectory;
    // Unset: a save asks when the chosen file exists. A client that writes other files than the
    // one chosen says which of them it would replace.
    ReplaceQuestion replaceQuestion;
    // For a question: what is asked, under the title; Yes answers chosen, No not chosen (no path).
    std::string question;
};

struct FileDialogAnswer {
    bool chosen = false; // false: cancelled
    std::string path;    // the chosen file, absolute
};

using FileDialogCallback = std::function<void(const FileDialogAnswer&)>;

class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // Shows the dialog; false (and the callback is dropped) while another dialog is showing.
    virtual bool Request(const FileDialogRequest& request, FileDialogCallback callback) = 0;
    virtual bool IsShowing() const = 0;
    // Closes a showing dialog without calling its callback (its requester is going away).
    virtual void Dismiss() = 0;
    // Once per frame, inside the developer GUI's frame: draws the dialog and delivers its answer.
    virtual void Update() = 0;

    bool RequestOpen(FileDialogRequest request, FileDialogCallback callback);
    bool RequestSave(FileDialogRequest request, FileDialogCallback callback);
    bool RequestQuestion(FileDialogRequest request, FileDialogCallback callback);
};

// The service in use; the ImGui browser until another is installed.
FileDialogService& GetFileDialogs();
// Installs a service (null restores the ImGui browser). A showing dialog of the old one is dropped.
void SetFileDialogs(std::unique_ptr<FileDialogService> service);

} // namespace dialogs
