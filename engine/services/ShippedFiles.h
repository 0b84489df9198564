// Reads files shipped read-only with the application, the way a phone reads them out of
// its package: a request that completes on a later world frame and then holds either the
// whole file's bytes or a failure with a clear error text. Never a partial success.
//
// Paths: relative ones are under the shipped-files folder, absolute ones are used as they
// stand; a "file://" prefix is accepted and dropped.
//
// Owns: the requests in flight (the caller shares each request and may drop it at any
// time). Not for: saved data (the save store) or per-frame reads.
#pragma once

#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileReadResult { InProgress, Success, NotFound, IsDirectory, Unreadable, ShortRead, BadPath };

class ShippedFileRequest {
public:
    using Callback = std::function<void(const ShippedFileRequest&)>;

    bool IsDone() const { return m_Result != FileReadResult::InProgress; }
    bool Succeeded() const { return m_Result == FileReadResult::Success; }
    FileReadResult Result() const { return m_Result; }
    const std::string& Error() const { return m_Error; }       // "" unless failed; names the path
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }  // empty unless succeeded
    std::string_view Text() const { return {reinterpret_cast<const char*>(m_Bytes.data()), m_Bytes.size()}; }
    const std::string& RequestedPath() const { return m_Requested; }
    const std::string& ResolvedPath() const { return m_Resolved; }

private:
    friend class ShippedFiles;
    std::string m_Requested;
    std::string m_Resolved;
    FileReadResult m_Result = FileReadResult::InProgress;
    std::string m_Error;
    std::vector<uint8_t> m_Bytes;
    Callback m_Callback;
    uint64_t m_DueFrame = 0;
};

using ShippedFileRequestPtr = std::shared_ptr<ShippedFileRequest>;

class ShippedFiles : public WorldSystem {
public:
    explicit ShippedFiles(std::string folder = {}) : m_Folder(std::move(folder)) {}

    int Order() const override { return -100; }
    void OnFrameBegin(World& world) override;

    const std::string& Folder() const { return m_Folder; }
    void SetFolder(std::string folder) { m_Folder = std::move(folder); }
    // The path a request for this path reads.
    std::string Resolve(std::string_view path) const;

    // Starts a read; it completes at the start of the next frame (onDone then runs, on the
    // main thread). Keep the returned request to poll it; dropping it is allowed.
    ShippedFileRequestPtr Read(std::string_view path, ShippedFileRequest::Callback onDone = {});
    int InFlight() const { return int(m_Pending.size()); }

    // Reads a whole file at once (what a request does when it completes): Success and the
    // bytes, or a failure, no bytes and an error naming the path. The caller logs it.
    static FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

private:
    std::string m_Folder;
    uint64_t m_Frame = 0;
    std::vector<ShippedFileRequestPtr> m_Pending;
    std::vector<ShippedFileRequestPtr> m_Completing;
};

}  // namespace engine
