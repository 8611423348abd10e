#include "core/AtomicFile.h"

#include "core/Log.h"
#include "platform/win/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Vesk {

namespace {

namespace fs = std::filesystem;

// Replacing the file by a rename would ignore that it is read-only, so ask first.
bool CanReplace(const std::string& path, const std::string& owner)
{
    if (std::FILE* existing = std::fopen(path.c_str(), "r+")) {
        std::fclose(existing);
        return true;
    }
    if (errno == ENOENT)
        return true;
    LogLine(owner + ": cannot write \"" + path + "\": " + std::strerror(errno));
    return false;
}

// A file of the save's own (its temporary file, an old file kept aside) goes; one that stays is
// named, for the user to find.
void RemoveOwnFile(const std::string& path, const std::string& owner)
{
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
        LogLine(owner + ": cannot remove \"" + path + "\": " + std::strerror(errno));
}

// What is at the path, not_found included; false (logged) when the look itself fails, which
// tells nothing either way.
bool Look(const std::string& path, fs::file_status& status, const std::string& owner)
{
    std::error_code error;
    status = fs::symlink_status(path, error);
    if (status.type() != fs::file_type::none)
        return true;
    LogLine(owner + ": cannot look at \"" + path + "\": " + error.message());
    return false;
}

// The contents in the file, flushed to the disk; on failure no file is left.
bool WriteFlushed(const std::string& path, const std::string& contents, const std::string& owner)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        LogLine(owner + ": cannot create \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // The data reaches the disk before the rename, so that a power cut never leaves the new name
    // on an empty or partial file.
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() && !std::ferror(file);
    written = written && win::SyncFileToDisk(file);
    int writeError = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        LogLine(owner + ": cannot write \"" + path + "\": " + std::strerror(writeError));
        RemoveOwnFile(path, owner);
    }
    return written;
}

void SyncFolderOf(const std::string& path, const std::string& owner)
{
    // The new file is in place: a folder that cannot be flushed only leaves the rename to the
    // system's own flush, so the save is done.
    if (!win::SyncFolderToDisk(fs::path(path).parent_path().string()))
        LogLine(owner + ": \"" + path +
                "\" is saved, but its folder could not be flushed to disk: " + std::strerror(errno));
}

std::string Temporary(const std::string& path) { return path + ".tmp"; }
std::string Aside(const std::string& path) { return path + ".old"; }

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, const std::string& owner)
{
    const std::string temporary = Temporary(path);
    if (!CanReplace(path, owner) || !WriteFlushed(temporary, contents, owner))
        return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        LogLine(owner + ": cannot replace \"" + path + "\": " + std::strerror(errno));
        RemoveOwnFile(temporary, owner);
        return false;
    }
    SyncFolderOf(path, owner);
    return true;
}

void CAtomicFileSet::Write(const std::string& path, std::string contents)
{
    Change change;
    change.path = path;
    change.contents = std::move(contents);
    m_Changes.push_back(std::move(change));
}

std::vector<std::string> CAtomicFileSet::GetWrittenPaths() const
{
    std::vector<std::string> paths;
    for (const Change& change : m_Changes)
        if (!change.remove)
            paths.push_back(change.path);
    return paths;
}

void CAtomicFileSet::Remove(const std::string& path)
{
    Change change;
    change.path = path;
    change.remove = true;
    m_Changes.push_back(std::move(change));
}

bool CAtomicFileSet::NamesEachFileOnce() const
{
    std::vector<std::string> names;
    for (const Change& change : m_Changes)
        names.push_back(fs::path(change.path).lexically_normal().string());
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < names.size(); ++j) {
            const std::string& first = m_Changes[i].path;
            const std::string& second = m_Changes[j].path;
            if (i < j && names[i] == names[j]) {
                LogLine(m_Owner + ": \"" + first + "\" is given twice (as \"" + second + "\"); nothing is saved");
                return false;
            }
            if (names[j] == Temporary(names[i]) || names[j] == Aside(names[i])) {
                LogLine(m_Owner + ": \"" + second + "\" is where \"" + first +
                        "\" is written or kept aside; nothing is saved");
                return false;
            }
        }
    return true;
}

bool CAtomicFileSet::CanChange(const Change& change) const
{
    if (!change.remove)
        return CanReplace(change.path, m_Owner);
    fs::file_status status;
    if (!Look(change.path, status, m_Owner))
        return false;
    if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_symlink(status))
        return true;
    LogLine(m_Owner + ": cannot remove \"" + change.path + "\": it is not a file");
    return false;
}

bool CAtomicFileSet::WriteTemporary(Change& change) const
{
    change.temporary = !change.remove && WriteFlushed(Temporary(change.path), change.contents, m_Owner);
    return change.remove || change.temporary;
}

bool CAtomicFileSet::KeepAside(Change& change) const
{
    // A file left aside by an interrupted save goes; anything else in the way stops the move.
    const std::string aside = Aside(change.path);
    fs::file_status status;
    if (!Look(aside, status, m_Owner))
        return false;
    std::error_code error;
    if (fs::is_regular_file(status))
        fs::remove(aside, error);
    else if (fs::exists(status))
        error = std::make_error_code(std::errc::file_exists);
    if (!error && change.remove) {
        if (std::rename(change.path.c_str(), aside.c_str()) != 0)
            error = std::error_code(errno, std::generic_category());
    } else if (!error) {
        // A second name for the old file, so that the path never stands empty; where the file
        // system has no hard links, a copy, which goes again if it is cut short.
        fs::create_hard_link(change.path, aside, error);
        if (error) {
            fs::copy_file(change.path, aside, error);
            if (error)
                RemoveOwnFile(aside, m_Owner);
        }
    }
    if (error) {
        LogLine(m_Owner + ": cannot keep \"" + change.path + "\" aside as \"" + aside + "\": " + error.message());
        return false;
    }
    change.keptAside = true;
    return true;
}

bool CAtomicFileSet::Move(Change& change) const
{
    fs::file_status status;
    if (!Look(change.path, status, m_Owner) || (fs::exists(status) && !KeepAside(change)))
        return false;
    if (!change.remove) {
        if (std::rename(Temporary(change.path).c_str(), change.path.c_str()) != 0) {
            LogLine(m_Owner + ": cannot replace \"" + change.path + "\": " + std::strerror(errno));
            return false;
        }
        change.temporary = false;
    }
    change.done = true;
    return true;
}

void CAtomicFileSet::GiveBack()
{
    for (auto it = m_Changes.rbegin(); it != m_Changes.rend(); ++it) {
        Change& change = *it;
        if (!change.done)
            continue;
        const std::string aside = Aside(change.path);
        const bool restored = change.keptAside ? std::rename(aside.c_str(), change.path.c_str()) == 0
                              : change.remove  ? true
                                               : std::remove(change.path.c_str()) == 0;
        // An old file that cannot be put back stays where it was kept, for the user to find.
        if (!restored)
            LogLine(m_Owner + ": cannot give \"" + change.path + "\" back: " + std::strerror(errno) +
                    (change.keptAside ? "; the old file is \"" + aside + "\"" : std::string()));
        change.keptAside = false;
        change.done = false;
    }
}

void CAtomicFileSet::RemoveLeftovers()
{
    for (Change& change : m_Changes) {
        if (change.temporary)
            RemoveOwnFile(Temporary(change.path), m_Owner);
        if (change.keptAside)
            RemoveOwnFile(Aside(change.path), m_Owner);
        change.temporary = change.keptAside = false;
    }
}

bool CAtomicFileSet::Commit()
{
    if (!NamesEachFileOnce())
        return false;
    for (const Change& change : m_Changes)
        if (!CanChange(change))
            return false;
    for (Change& change : m_Changes)
        if (!WriteTemporary(change)) {
            RemoveLeftovers();
            return false;
        }
    for (Change& change : m_Changes)
        if (!Move(change)) {
            GiveBack();
            RemoveLeftovers();
            return false;
        }
    // Every file is in place: the old ones kept aside go.
    RemoveLeftovers();
    std::vector<std::string> folders;
    for (const Change& change : m_Changes) {
        const std::string folder = fs::path(change.path).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            SyncFolderOf(change.path, m_Owner);
        }
    }
    return true;
}

} // namespace Vesk
