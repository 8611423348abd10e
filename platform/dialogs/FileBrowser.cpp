/*
 * Runs a file dialog's choices without drawing it: Start takes a request and lists its starting
 * folder, Select and Confirm move through folders or pick a name, and AnswerOverwrite or Cancel
 * settle it. The outcome stays Pending while a mistake is shown in m_Message, and Confirm and
 * AnswerOverwrite act only in the state they expect. A listing holds ".." below any non-root
 * folder, then its folders, then the files that pass the filter.
 */
#include "platform/dialogs/FileBrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace dialogs {

namespace {

bool MatchPattern(const char* pattern, const char* name)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last '*' takes one more character and matching resumes: "*.txt" against
            // "a.b.txt" starts at "a.b.txt", ".b.txt", "b.txt", then matches at ".txt".
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Leftover stars match the empty rest, so "ab*" matches "ab".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool IsDirectory(const fs::path& path)
{
    // The error_code overload answers false for missing or unreadable paths instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

bool MatchesFilter(const std::string& fileName, const std::string& filter)
{
    size_t begin = 0;
    bool anyPattern = false;
    // Segments between semicolons are trimmed of spaces; an all-blank filter matches every name,
    // and "*.*" matches names without a dot too. Example: "*.png; *.jpg" with "a.jpg" fails the
    // first pattern and matches the second.
    while (begin <= filter.size()) {
        size_t end = filter.find(';', begin);
        if (end == std::string::npos)
            end = filter.size();
        std::string pattern = filter.substr(begin, end - begin);
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty()) {
            anyPattern = true;
            if (pattern == "*.*" || MatchPattern(pattern.c_str(), fileName.c_str()))
                return true;
        }
        begin = end + 1;
    }
    return !anyPattern;
}

void FileBrowser::Start(const FileDialogRequest& request)
{
    m_Request = request;
    m_Typed.clear();
    m_Message.clear();
    m_Chosen.clear();
    m_Question.clear();
    m_Outcome = Outcome::Pending;
    // A question needs no folder and goes straight to AskOverwrite.
    if (request.kind == FileDialogKind::Question) {
        m_Directory.clear();
        m_Entries.clear();
        m_Question = request.question;
        m_Outcome = Outcome::AskOverwrite;
        return;
    }
    std::error_code ec;
    m_Directory = fs::current_path(ec).string();
    // When the initial folder is missing, its message stays while the working folder is listed.
    if (request.initialDirectory.empty() || !ChangeDirectory(request.initialDirectory))
        Refresh();
}

std::string FileBrowser::Resolve(const std::string& path) const
{
    fs::path p(path);
    if (p.is_relative())
        p = fs::path(m_Directory) / p;
    // Normalizing is textual, so "/a/b/.." becomes "/a/", and the loop below gives "/a" without
    // touching the disk.
    std::string resolved = p.lexically_normal().string();
    // A folder keeps no trailing separator, except the root itself.
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    return resolved;
}

bool FileBrowser::ChangeDirectory(const std::string& path)
{
    const std::string target = Resolve(path);
    if (!IsDirectory(target)) {
        m_Message = "Folder not found: " + target;
        return false;
    }
    m_Directory = target;
    m_Message.clear();
    Refresh();
    return true;
}

void FileBrowser::Refresh()
{
    m_Entries.clear();
    std::vector<DirectoryEntry> folders, files;
    std::error_code ec;
    // A read error ends the listing; entries read before it stay and the error is shown.
    for (fs::directory_iterator it(m_Directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsDirectory(it->path()))
            folders.push_back({name, true});
        else if (MatchesFilter(name, m_Request.filter))
            files.push_back({name, false});
    }
    if (ec)
        m_Message = "Cannot read folder " + m_Directory + ": " + ec.message();
    // Byte order, so uppercase names sort before lowercase ones.
    auto byName = [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // A root has no relative part and gets no ".."; folders pass no filter.
    if (fs::path(m_Directory).has_relative_path())
        m_Entries.push_back({"..", true});
    m_Entries.insert(m_Entries.end(), folders.begin(), folders.end());
    m_Entries.insert(m_Entries.end(), files.begin(), files.end());
}

void FileBrowser::Select(size_t entry)
{
    if (entry >= m_Entries.size())
        return;
    // A copy, because ChangeDirectory refreshes and clears m_Entries.
    const DirectoryEntry chosen = m_Entries[entry];
    if (chosen.directory)
        ChangeDirectory(chosen.name);
    else
        m_Typed = chosen.name;
}

FileBrowser::Outcome FileBrowser::Confirm()
{
    if (m_Outcome != Outcome::Pending)
        return m_Outcome;
    if (m_Typed.empty()) {
        m_Message = "Type or choose a file name.";
        return m_Outcome;
    }
    const std::string path = Resolve(m_Typed);
    // A typed folder is entered and the name cleared; the dialog stays Pending.
    if (IsDirectory(path)) {
        if (ChangeDirectory(path))
            m_Typed.clear();
        return m_Outcome;
    }
    std::error_code ec;
    if (m_Request.kind == FileDialogKind::Open) {
        if (!fs::is_regular_file(path, ec)) {
            m_Message = "File not found: " + path;
            return m_Outcome;
        }
        m_Chosen = path;
        return m_Outcome = Outcome::Chosen;
    }
    // Saving needs only the folder to exist; the file may be new.
    if (!IsDirectory(fs::path(path).parent_path())) {
        m_Message = "Folder not found: " + fs::path(path).parent_path().string();
        return m_Outcome;
    }
    m_Chosen = path;
    m_Message.clear();
    if (m_Request.replaceQuestion)
        m_Question = m_Request.replaceQuestion(path);
    else
        m_Question = fs::exists(path, ec) ? path + " already exists.\nDo you want to replace it?" : std::string();
    // An empty question, from the client or for a new file, chooses at once.
    return m_Outcome = m_Question.empty() ? Outcome::Chosen : Outcome::AskOverwrite;
}

FileBrowser::Outcome FileBrowser::AnswerOverwrite(bool replace)
{
    if (m_Outcome != Outcome::AskOverwrite)
        return m_Outcome;
    if (replace)
        return m_Outcome = Outcome::Chosen;
    // Declining a plain question cancels; otherwise the dialog returns to Pending for another
    // name.
    if (m_Request.kind == FileDialogKind::Question)
        return Cancel();
    m_Chosen.clear();
    m_Question.clear();
    return m_Outcome = Outcome::Pending;
}

FileBrowser::Outcome FileBrowser::Cancel()
{
    // Works from any state, even Chosen, and forgets the chosen path.
    m_Chosen.clear();
    return m_Outcome = Outcome::Cancelled;
}

} // namespace dialogs
