// Atomic file replacement for every save of the engine and the game: the contents go to
// "<path>.tmp" and are flushed to the disk, which is then renamed over the path, and the folder
// flushed in turn; so a failed save leaves the old file as it was, and a power cut after a save
// keeps the new one whole. Failures are logged (prefixed with the caller's name) and reported as
// false; once the rename has put the new file in place the save is reported as done, and a folder
// that cannot be flushed afterwards is only logged.
//
// CAtomicFileSet does the same for several files that belong together (a level and its models):
// every file is written under its temporary name first, and only when all are written are they
// moved into place, each replaced file kept aside as "<path>.old" until every move succeeded; a
// move that fails gives the earlier ones back. So a set either replaces all its files or leaves
// every one as it was.
#pragma once

#include <string>
#include <vector>

namespace Vesk {

bool WriteFileAtomically(const std::string& path, const std::string& contents, const std::string& owner);

class CAtomicFileSet {
public:
    explicit CAtomicFileSet(std::string owner) : m_Owner(std::move(owner)) {}

    // The file is to hold the contents.
    void Write(const std::string& path, std::string contents);
    // The file is to be gone (nothing to do when there is none).
    void Remove(const std::string& path);
    // Writes and removes the files as one; false (logged, every file as it was and no temporary
    // file left) when any step fails, a look at a file included, or when the set names one file
    // twice. A file of its own that cannot be removed afterwards stays with a line.
    bool Commit();
    // The files the set writes (not those it removes), in the order they were given.
    std::vector<std::string> GetWrittenPaths() const;

private:
    struct Change {
        std::string path, contents;
        bool remove = false;
        bool temporary = false; // the contents are at "<path>.tmp"
        bool keptAside = false; // the old file is at "<path>.old"
        bool done = false;      // the change is in place
    };
    // False (logged) when two changes name one file, or one names another's temporary or old
    // file: they would undo each other.
    bool NamesEachFileOnce() const;
    bool CanChange(const Change& change) const;
    bool WriteTemporary(Change& change) const;
    // The old file at "<path>.old" (renamed there for a removal, a second name for a write).
    bool KeepAside(Change& change) const;
    bool Move(Change& change) const;
    // Undoes the changes in place, last first.
    void GiveBack();
    // The temporary files and the old files kept aside go.
    void RemoveLeftovers();

    std::string m_Owner;
    std::vector<Change> m_Changes;
};

} // namespace Vesk
