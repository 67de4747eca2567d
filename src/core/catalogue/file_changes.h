#pragma once
// The file moves of one change to a macro, made beside a catalogue write: renames made before
// the write, which undo() puts back when the write fails, and the steps that may only be taken
// once the catalogue names the new files (finish()), such as deleting a replaced recording.
// Like every rename of a macro file, a move that cannot be made is passed over silently.

#include <string>
#include <utility>
#include <vector>

namespace keyloom {

class FileChanges {
public:
    // `folder`: the Keyloom folder with its trailing separator; the names are files in it.
    explicit FileChanges(std::string folder) : m_folder(std::move(folder)) {}

    // Renames a file of the folder to another that is not there yet.
    void rename(const std::string& from, const std::string& to);
    // Moves a file from anywhere into the folder under a name that is not there yet.
    void renameInto(const std::string& fromPath, const std::string& to);
    // Once the write has succeeded: `fromPath` replaces the folder's file `to`.
    void replaceAfterWrite(const std::string& fromPath, const std::string& to);
    // Once the write has succeeded: the folder's file `name` goes.
    void removeAfterWrite(const std::string& name);

    void undo();
    void finish();

private:
    struct Move {
        std::string fromPath;
        std::string toPath;
    };

    std::string m_folder;
    std::vector<Move> m_done;          // made already, in order
    std::vector<Move> m_replacements;  // at finish()
    std::vector<std::string> m_removals;
};

}  // namespace keyloom
