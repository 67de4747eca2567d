#pragma once
// The macro catalogue file. Every read sees the file as it is now, including writes of other
// running copies; a parse is reused only while the file's identity, size and times stay the
// same. Every write is a read-modify-write under an advisory lock, written to a temporary file
// and renamed over the catalogue (the file a symbolic link leads to, for a link), so no write
// is lost or torn. A failed write throws Error "Unable to write to <path>": also one that waits
// for the lock too long, one over a file that is there but cannot be read (it reads as
// defaults, and replacing it would lose every macro in it), and one over a file its owner made
// read-only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/catalogue/profile_document.h"

namespace keyloom {

class Catalogue {
public:
    explicit Catalogue(std::string path);

    const std::string& path() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseSection(std::string_view section);

    // Applies several changes as one locked write (all or nothing).
    void edit(const std::function<void(ProfileDocument&)>& change);

    // Removes what writes cut short by a killed process left beside the file (a temporary file
    // as big as the catalogue each), under the lock so that no write under way loses its file.
    // Left for a later start when another copy holds the lock too long.
    void removeLeftoverTemporaryFiles();

    // The file as it is now (parsed once per version of the file): a snapshot that later reads
    // and writes leave as it is.
    std::shared_ptr<const ProfileDocument> current() const;
    // Changes whenever the file does: views built from the catalogue can tell they are stale.
    std::uint64_t version() const;
    // The macro slots to visit, 1..slotCount() (see slots.h: an absurd Entries is bounded).
    int slotCount() const;

private:
    std::string m_path;
};

}  // namespace keyloom
