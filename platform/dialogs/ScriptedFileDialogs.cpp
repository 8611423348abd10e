/*
 * Keeps a queue of answers and a record of every accepted request. Request only records and stores
 * the callback, and each Update pops one answer for the showing dialog. QueueAnswersFromFile turns
 * the lines of a text file into queued choices and cancels.
 */
#include "platform/dialogs/ScriptedFileDialogs.h"

#include "platform/win/RegularFile.h"

#include <filesystem>
#include <sstream>

namespace dialogs {

bool ScriptedFileDialogs::QueueAnswersFromFile(const std::string& path, std::string& problems)
{
    std::string contents, error;
    if (!win::ReadRegularFile(path, contents, error)) {
        problems += path + ": " + error + "\n";
        return false;
    }
    std::istringstream in(contents);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Leading and trailing spaces, tabs and carriage returns are ignored, so files with CRLF
        // line ends parse alike.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const size_t last = line.find_last_not_of(" \t\r");
        const std::string text = line.substr(first, last + 1 - first);
        if (text == "cancel") {
            QueueCancel();
        } else if (text.rfind("choose ", 0) == 0 && text.find_first_not_of(' ', 7) != std::string::npos) {
            std::error_code error;
            const std::filesystem::path chosen(text.substr(text.find_first_not_of(' ', 7)));
            // The path is made absolute against the working directory at load time and then
            // normalised. On failure the error_code overload gives an empty path.
            QueueChoice(std::filesystem::absolute(chosen, error).lexically_normal().string());
        } else {
            problems += path + ":" + std::to_string(number) + ": expected \"choose <path>\" or \"cancel\"\n";
        }
    }
    // Malformed lines still return true; only an unreadable file fails.
    return true;
}

bool ScriptedFileDialogs::Request(const FileDialogRequest& request, FileDialogCallback callback)
{
    if (m_Showing)
        return false;
    m_Requests.push_back(request);
    m_Callback = std::move(callback);
    m_Showing = true;
    return true;
}

void ScriptedFileDialogs::Dismiss()
{
    m_Showing = false;
    m_Callback = nullptr;
}

void ScriptedFileDialogs::Update()
{
    // With no answer queued the dialog stays showing until a later Update.
    if (!m_Showing || m_Answers.empty())
        return;
    const FileDialogAnswer answer = m_Answers.front();
    m_Answers.pop_front();
    // Closed before the call, so the callback may request the next dialog.
    FileDialogCallback callback = std::move(m_Callback);
    Dismiss();
    if (callback)
        callback(answer);
}

} // namespace dialogs
