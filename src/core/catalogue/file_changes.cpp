#include "core/catalogue/file_changes.h"

#include <filesystem>
#include <system_error>

#include "core/catalogue/file_system.h"
#include "core/catalogue/macro_names.h"

namespace keyloom {

void FileChanges::rename(const std::string& from, const std::string& to) {
    if (!from.empty() && namesFileInFolder(from)) {
        renameInto(m_folder + from, to);
    }
}

void FileChanges::renameInto(const std::string& fromPath, const std::string& to) {
    if (to.empty() || !namesFileInFolder(to)) {
        return;
    }
    const std::string toPath = m_folder + to;
    if (fs::renameWithoutReplacing(fromPath, toPath)) {
        m_done.push_back(Move{fromPath, toPath});
    }
}

void FileChanges::replaceAfterWrite(const std::string& fromPath, const std::string& to) {
    if (!to.empty() && namesFileInFolder(to)) {
        m_replacements.push_back(Move{fromPath, m_folder + to});
    }
}

void FileChanges::removeAfterWrite(const std::string& name) {
    if (!name.empty() && namesFileInFolder(name)) {
        m_removals.push_back(m_folder + name);
    }
}

void FileChanges::undo() {
    for (auto move = m_done.rbegin(); move != m_done.rend(); ++move) {
        fs::renameWithoutReplacing(move->toPath, move->fromPath);
    }
    m_done.clear();
}

void FileChanges::finish() {
    std::error_code ignored;
    for (const Move& move : m_replacements) {
        std::filesystem::rename(move.fromPath, move.toPath, ignored);
    }
    for (const std::string& path : m_removals) {
        std::filesystem::remove(path, ignored);
    }
    m_done.clear();
}

}  // namespace keyloom
