/*
 * Appends to one file and tracks its size in m_Size, so that Write can rotate before a text would
 * pass the limit. After a failed open, rotation or write m_File is null, and further writes return
 * false until Open succeeds.
 */
#include "engine/core/RotatingFile.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool RotatingFile::Open(const std::string& path, uint64_t maxBytes, int keep) {
    Close();
    m_Path = path;
    m_MaxBytes = maxBytes;
    m_Keep = keep < 1 ? 1 : keep;
    std::error_code ec;
    m_Size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec) m_Size = 0;
    if (m_Size >= m_MaxBytes) return Rotate();
    m_File = std::fopen(path.c_str(), "a");
    return m_File != nullptr;
}

void RotatingFile::Close() {
    if (m_File) std::fclose(m_File);
    m_File = nullptr;
}

bool RotatingFile::Rotate() {
    namespace fs = std::filesystem;
    // The file must be closed before it is renamed, which Windows refuses while it is open.
    Close();
    std::error_code ec;
    fs::remove(m_Path + "." + std::to_string(m_Keep), ec);
    // Runs from the oldest down so that no rename lands on a file still to be moved: with m_Keep =
    // 3, .2 becomes .3, then .1 becomes .2.
    for (int k = m_Keep - 1; k >= 1; --k) {
        const std::string from = m_Path + "." + std::to_string(k);
        if (fs::exists(from, ec)) fs::rename(from, m_Path + "." + std::to_string(k + 1), ec);
    }
    fs::rename(m_Path, m_Path + ".1", ec);
    m_File = std::fopen(m_Path.c_str(), "w");
    m_Size = 0;
    return m_File != nullptr;
}

bool RotatingFile::Write(std::string_view text) {
    if (!m_File) return false;
    // With a limit of 100 and 90 bytes written, a text of 20 rotates first. An empty file takes a
    // text of any size, since rotating would gain no room.
    if (m_Size > 0 && m_Size + text.size() > m_MaxBytes && !Rotate()) return false;
    if (std::fwrite(text.data(), 1, text.size(), m_File) != text.size() || std::fflush(m_File) != 0) {
        Close();
        return false;
    }
    m_Size += text.size();
    return true;
}

}  // namespace engine
