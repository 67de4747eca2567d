#include "core/catalogue/catalogue.h"

#include <chrono>
#include <map>
#include <stdexcept>

#include "core/catalogue/file_system.h"
#include "core/catalogue/slots.h"
#include "core/error.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

// How long a write waits for another copy's write to end before it gives up.
constexpr std::chrono::seconds kLockWait{3};

// The last parse of each catalogue file this process has read, with the version it came from.
struct CachedParse {
    fs::Found found = fs::Found::kNoFile;
    fs::FileStamp stamp;  // only for a file that was read
    std::shared_ptr<const ProfileDocument> document = std::make_shared<const ProfileDocument>();
    std::uint64_t version = 0;
};

std::uint64_t nextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

std::map<std::string, CachedParse>& parseCache() {
    static std::map<std::string, CachedParse> cache;
    return cache;
}

const CachedParse& loadCurrent(const std::string& path) {
    auto& entry = parseCache()[path];
    const fs::FileStatus status = fs::statusOf(path);
    const bool unchanged = status.found == fs::Found::kFile ? status.stamp == entry.stamp
                                                            : status.found == fs::Found::kNoFile;
    if (entry.version != 0 && entry.found == status.found && unchanged) {
        return entry;
    }
    auto contents = status.found == fs::Found::kNoFile ? fs::FileContents{} : fs::readFile(path);
    if (contents.found == fs::Found::kFile) {
        entry = CachedParse{fs::Found::kFile, contents.stamp,
                            std::make_shared<const ProfileDocument>(
                                ProfileDocument::parse(std::move(contents.bytes))),
                            nextVersion()};
        return entry;
    }
    // Missing or unreadable: every read gives its default.
    if (entry.version == 0 || entry.found != contents.found) {
        entry = CachedParse{
            contents.found, {}, std::make_shared<const ProfileDocument>(), nextVersion()};
    }
    return entry;
}

}  // namespace

Catalogue::Catalogue(std::string path) : m_path(std::move(path)) {}

std::shared_ptr<const ProfileDocument> Catalogue::current() const {
    return loadCurrent(m_path).document;
}

std::uint64_t Catalogue::version() const {
    return loadCurrent(m_path).version;
}

int Catalogue::slotCount() const {
    return keyloom::slotCount(*current());
}

std::string Catalogue::readString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    return loadCurrent(m_path).document->readString(section, key, defaultValue);
}

std::int32_t Catalogue::readInteger(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
    return loadCurrent(m_path).document->readInteger(section, key, defaultValue);
}

bool Catalogue::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return loadCurrent(m_path).document->readBool(section, key, defaultValue);
}

void Catalogue::edit(const std::function<void(ProfileDocument&)>& change) {
    const Error writeError(UserText::tr("Unable to write to %1", {m_path}));
    const fs::FileLock lock(m_path + ".lock", kLockWait);
    if (!lock.locked()) {
        throw writeError;
    }
    // Re-read under the lock: another copy may have written. A file that is there but could not
    // be read is never replaced: what it holds would be lost.
    const CachedParse& now = loadCurrent(m_path);
    if (now.found == fs::Found::kUnreadable) {
        throw writeError;
    }
    ProfileDocument document = *now.document;
    try {
        change(document);
    } catch (const std::invalid_argument&) {
        throw writeError;
    }
    if (!document.changed()) {
        return;  // nothing to write: the file stays as it is
    }
    if (!fs::replaceFile(m_path, document.serialize(), fs::ReplacedMode::kKeep)) {
        throw writeError;
    }
    document.markUnchanged();
    const fs::FileStatus written = fs::statusOf(m_path);
    parseCache()[m_path] =
        CachedParse{written.found, written.stamp,
                    std::make_shared<const ProfileDocument>(std::move(document)), nextVersion()};
}

void Catalogue::removeLeftoverTemporaryFiles() {
    const fs::FileLock lock(m_path + ".lock", kLockWait);
    if (lock.locked()) {
        fs::removeReplaceLeftovers(m_path);
    }
}

void Catalogue::writeString(std::string_view section, std::string_view key,
                            std::string_view value) {
    edit([&](ProfileDocument& doc) { doc.writeString(section, key, value); });
}

void Catalogue::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    edit([&](ProfileDocument& doc) { doc.writeInteger(section, key, value); });
}

void Catalogue::writeBool(std::string_view section, std::string_view key, bool value) {
    edit([&](ProfileDocument& doc) { doc.writeBool(section, key, value); });
}

void Catalogue::eraseSection(std::string_view section) {
    edit([&](ProfileDocument& doc) { doc.eraseSection(section); });
}

}  // namespace keyloom
