#include "core/catalogue/catalogue.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "core/catalogue/file_system.h"
#include "core/error.h"

namespace keyloom {
namespace {

// The last parse of each catalogue file this process has read, with the version it came from.
struct CachedParse {
    std::optional<fs::FileStamp> stamp;  // nullopt: the file did not exist
    ProfileDocument document;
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
    const auto stamp = fs::stampOf(path);
    if (entry.version != 0 && entry.stamp == stamp) {
        return entry;
    }
    auto contents = stamp ? fs::readFile(path) : std::nullopt;
    if (!contents) {
        // Missing or unreadable: every read gives its default.
        if (entry.version == 0 || entry.stamp) {
            entry = CachedParse{std::nullopt, ProfileDocument{}, nextVersion()};
        }
        return entry;
    }
    entry = CachedParse{contents->stamp, ProfileDocument::parse(contents->bytes), nextVersion()};
    return entry;
}

}  // namespace

Catalogue::Catalogue(std::string path) : m_path(std::move(path)) {}

const ProfileDocument& Catalogue::current() const {
    return loadCurrent(m_path).document;
}

std::uint64_t Catalogue::version() const {
    return loadCurrent(m_path).version;
}

std::string Catalogue::readString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    return current().readString(section, key, defaultValue);
}

std::int32_t Catalogue::readInteger(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
    return current().readInteger(section, key, defaultValue);
}

bool Catalogue::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return current().readBool(section, key, defaultValue);
}

void Catalogue::edit(const std::function<void(ProfileDocument&)>& change) {
    const Error writeError("Unable to write to " + m_path);
    const fs::FileLock lock(m_path + ".lock");
    if (!lock.locked()) {
        throw writeError;
    }
    ProfileDocument document = current();  // re-read under the lock: another copy may have written
    try {
        change(document);
    } catch (const std::invalid_argument&) {
        throw writeError;
    }
    if (!document.changed()) {
        return;  // nothing to write: the file stays as it is
    }
    if (!fs::replaceFile(m_path, document.serialize())) {
        throw writeError;
    }
    document.markUnchanged();
    parseCache()[m_path] = CachedParse{fs::stampOf(m_path), std::move(document), nextVersion()};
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
