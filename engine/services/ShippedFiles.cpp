/*
 * Queues read requests and carries them out synchronously at the start of a later frame. Read
 * stamps a request with the next frame number; OnFrameBegin moves the due ones from m_Pending to
 * m_Completing, reads each with ReadWholeFile and runs its callback. Queue and caller share the
 * request, so the result stays with a caller who kept it.
 */
#include "engine/services/ShippedFiles.h"

#include <fmt/core.h>
#include "engine/core/World.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string ShippedFiles::Resolve(std::string_view path) const {
    if (path.starts_with("file://")) path.remove_prefix(7);
    const fs::path p(path);
    if (p.is_absolute() || m_Folder.empty()) return p.string();
    return (fs::path(m_Folder) / p).string();
}

ShippedFileRequestPtr ShippedFiles::Read(std::string_view path, ShippedFileRequest::Callback onDone) {
    auto request = std::make_shared<ShippedFileRequest>();
    request->m_Requested = std::string(path);
    // Resolved now, so a later SetFolder does not affect a request already queued.
    request->m_Resolved = Resolve(path);
    request->m_Callback = std::move(onDone);
    request->m_DueFrame = m_Frame + 1;
    m_Pending.push_back(request);
    return request;
}

FileReadResult ShippedFiles::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    auto fail = [&](FileReadResult result, std::string_view what) {
        bytes.clear();
        bytes.shrink_to_fit();
        error = fmt::format("cannot read shipped file '{}': {}", path, what);
        return result;
    };
    if (path.empty()) return fail(FileReadResult::BadPath, "empty path");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a missing file may set ec as well and would then be reported as
    // Unreadable.
    if (status.type() == fs::file_type::not_found) return fail(FileReadResult::NotFound, "no such file");
    if (ec) return fail(FileReadResult::Unreadable, ec.message());
    if (status.type() == fs::file_type::directory) return fail(FileReadResult::IsDirectory, "it is a directory, not a file");
    if (status.type() != fs::file_type::regular) return fail(FileReadResult::Unreadable, "not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(FileReadResult::Unreadable, ec.message());

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail(FileReadResult::Unreadable, std::strerror(errno));
    bytes.resize(size);
    // An empty file skips the read and succeeds with no bytes.
    const std::size_t got = size ? std::fread(bytes.data(), 1, size, file) : 0;
    const bool readError = std::ferror(file) != 0;
    const bool moreAfter = std::fgetc(file) != EOF;  // the file grew since its size was taken
    std::fclose(file);
    if (readError) return fail(FileReadResult::Unreadable, "read error");
    if (got != size) return fail(FileReadResult::ShortRead, fmt::format("short read ({} of {} bytes)", got, size));
    if (moreAfter) return fail(FileReadResult::ShortRead, "the file changed while it was read");
    error.clear();
    return FileReadResult::Success;
}

void ShippedFiles::OnFrameBegin(World&) {
    ++m_Frame;
    if (m_Pending.empty()) return;
    // Callbacks may start new reads: those complete on a later frame.
    for (std::size_t i = 0; i < m_Pending.size();) {
        if (m_Pending[i]->m_DueFrame <= m_Frame) {
            m_Completing.push_back(std::move(m_Pending[i]));
            m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // The due requests have left m_Pending by now, so a callback may call Read and grow that list
    // without disturbing this loop.
    for (ShippedFileRequestPtr& request : m_Completing) {
        request->m_Result = ReadWholeFile(request->m_Resolved, request->m_Bytes, request->m_Error);
        // Taking the callback out of the request releases its captures after the call; one that
        // captured its own request would otherwise keep both alive.
        if (auto callback = std::move(request->m_Callback)) callback(*request);
    }
    m_Completing.clear();
}

}  // namespace engine
