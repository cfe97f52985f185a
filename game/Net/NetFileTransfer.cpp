// File transfers between peers: FILE (a whole file in one message) and FILP
// (a part of a file; the receiver puts the parts together in any order).
#include <algorithm>
#include <cstring>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetManager.h"

namespace KR {

namespace {

// A cursor over a received message: a read takes at most what remains.
class CNetMessageReader {
public:
    CNetMessageReader(const uint8_t* data, uint32_t size) : m_pData(data), m_uSize(data != nullptr ? size : 0) {}
    uint32_t Read(void* out, uint32_t count) {
        const uint32_t n = std::min(count, m_uSize - m_uPos);
        if (n != 0) std::memcpy(out, m_pData + m_uPos, n);
        m_uPos += n;
        return n;
    }
    uint32_t ReadWord() {
        uint8_t bytes[4] = {};
        Read(bytes, 4);
        return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
               (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    uint32_t Remaining() const { return m_uSize - m_uPos; }

private:
    const uint8_t* m_pData;
    uint32_t m_uSize;
    uint32_t m_uPos = 0;
};

void AppendFileWord(std::vector<uint8_t>& out, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The fields FILE and FILP begin with: tag, name length, name, root flag, file size.
std::vector<uint8_t> StartFileMessage(uint32_t tag, const std::string& name, uint32_t rootFlag, uint32_t size,
                                      size_t capacity) {
    std::vector<uint8_t> message;
    message.reserve(capacity);
    AppendFileWord(message, tag);
    AppendFileWord(message, static_cast<uint32_t>(name.size()));
    message.insert(message.end(), name.begin(), name.end());
    AppendFileWord(message, rootFlag);
    AppendFileWord(message, size);
    return message;
}

// A received name stays inside its root: relative, without "..".
bool IsSafeReceivedName(const std::string& normalized) {
    if (normalized.empty() || normalized == ".") return false;
    if (normalized[0] == '/' || normalized[0] == '\\' || normalized.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find_first_of("/\\", start);
        if (end == std::string::npos) end = normalized.size();
        if (normalized.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The bytes of a file to send: the memory file's, or the named file's.
bool ReadFileToSend(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile,
                    std::vector<uint8_t>& out) {
    if (memoryFile != nullptr) {
        const uint8_t* buffer = memoryFile->GetBuffer();
        if (buffer == nullptr) return false;
        out.assign(buffer, buffer + memoryFile->GetSize());
        return true;
    }
    std::unique_ptr<Sdk::CFileDisk> file =
        root != nullptr ? root->Open(name, Sdk::CFileBase::MODE_READ)
                        : Sdk::CFileDisk::CreateAndOpen(name, Sdk::CFileBase::MODE_READ);
    if (!file || !file->IsOpen()) return false;
    const uint8_t* data = file->GetData();
    if (data != nullptr) out.assign(data, data + file->GetOpenReadCount());
    file->Close();
    return data != nullptr;
}

} // namespace

// ------------------------------------------------------------ reception

bool CNetFileReception::Store(uint32_t index, uint32_t offset, const std::vector<uint8_t>& bytes) {
    if (index >= GetPartCount() || offset > m_buffer.size() || bytes.size() > m_buffer.size() - offset) return false;
    std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + offset);
    m_received[index] = true;
    return true;
}

bool CNetFileReception::IsComplete() const {
    return std::all_of(m_received.begin(), m_received.end(), [](bool stored) { return stored; });
}

// ------------------------------------------------------------ wire forms

std::vector<uint8_t> CNetManager::BuildFileMessage(const std::string& name, uint32_t rootFlag, const uint8_t* bytes,
                                                   uint32_t size) {
    std::vector<uint8_t> message =
        StartFileMessage(kFileTag, name, rootFlag, size, kFileHeaderSize + name.size() + size);
    if (bytes != nullptr) message.insert(message.end(), bytes, bytes + size);
    return message;
}

std::vector<uint8_t> CNetManager::BuildFilePartMessage(const std::string& name, uint32_t rootFlag, uint32_t size,
                                                       uint32_t index, uint32_t count, uint32_t offset,
                                                       const uint8_t* bytes, uint32_t length) {
    std::vector<uint8_t> message =
        StartFileMessage(kFilePartTag, name, rootFlag, size, kFilePartHeaderSize + name.size() + length);
    AppendFileWord(message, index);
    AppendFileWord(message, count);
    AppendFileWord(message, offset);
    AppendFileWord(message, length);
    if (bytes != nullptr) message.insert(message.end(), bytes, bytes + length);
    return message;
}

bool CNetManager::ParseFileMessage(const uint8_t* data, uint32_t size, bool part, SNetFileMessage& out) {
    out = SNetFileMessage();
    CNetMessageReader reader(data, size);
    reader.ReadWord(); // the tag
    const uint32_t nameLength = reader.ReadWord();
    if (nameLength > reader.Remaining()) return false;
    out.strName.assign(nameLength, '\0');
    reader.Read(out.strName.data(), nameLength);
    out.uRootFlag = reader.ReadWord();
    out.uSize = reader.ReadWord();
    if (out.uSize > kMaxReceivedFileSize) return false;
    uint32_t length = out.uSize;
    if (part) {
        out.uIndex = reader.ReadWord();
        out.uCount = reader.ReadWord();
        out.uOffset = reader.ReadWord();
        length = reader.ReadWord();
        if (length > out.uSize) return false;
    }
    out.data.assign(length, 0);
    reader.Read(out.data.data(), length);
    return true;
}

// ------------------------------------------------------------ sending

bool CNetManager::SendFile(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile) {
    std::vector<uint8_t> bytes;
    if (!ReadFileToSend(name, root, memoryFile, bytes)) {
        SDK_LOG(GetNetLog()).Printf("Net: nothing to send for the file %s", name.c_str());
        return false;
    }
    return SendFileData(name, root, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CNetManager::SendFileData(const std::string& name, Sdk::CFileSystem* root, const uint8_t* bytes,
                               uint32_t size) {
    const std::vector<uint8_t> message = BuildFileMessage(name, GetRootFlag(root), bytes, bytes != nullptr ? size : 0);
    return Send(message.data(), static_cast<uint32_t>(message.size()), GetFirstOtherPlayer(), kGameSendClass);
}

bool CNetManager::SendFileInParts(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile,
                                  uint32_t partSize) {
    std::vector<uint8_t> bytes;
    if (!ReadFileToSend(name, root, memoryFile, bytes)) {
        SDK_LOG(GetNetLog()).Printf("Net: nothing to send for the file %s", name.c_str());
        return false;
    }
    return SendFileDataInParts(name, root, bytes.data(), static_cast<uint32_t>(bytes.size()), partSize);
}

bool CNetManager::SendFileDataInParts(const std::string& name, Sdk::CFileSystem* root, const uint8_t* bytes,
                                      uint32_t size, uint32_t partSize) {
    if (partSize == 0) return false;
    if (bytes == nullptr) size = 0;
    const uint32_t count = size / partSize + (size % partSize != 0 ? 1 : 0);
    const uint32_t flag = GetRootFlag(root);
    const Sdk::SNetPlayerId target = GetFirstOtherPlayer();
    uint32_t offset = 0;
    for (uint32_t index = 0; index < count; ++index) {
        const uint32_t length = std::min(partSize, size - offset);
        const std::vector<uint8_t> message =
            BuildFilePartMessage(name, flag, size, index, count, offset, bytes + offset, length);
        Send(message.data(), static_cast<uint32_t>(message.size()), target, kGameSendClass);
        offset += length;
    }
    return true;
}

// ------------------------------------------------------------ receiving

bool CNetManager::RaiseFileEvent(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile) {
    PostNetEvent(CNetEventFile(name, root, memoryFile));
    return true;
}

bool CNetManager::WriteReceivedFile(const std::string& name, uint32_t rootFlag, const uint8_t* bytes, uint32_t size,
                                    Sdk::CFileSystem*& root) {
    root = rootFlag != 0 ? m_pUserFolder : m_pDataFolder;
    if (!IsSafeReceivedName(name)) {
        SDK_LOG(GetNetLog()).Printf("Net: refused a received file named \"%s\" (outside its folder)", name.c_str());
        return false;
    }
    if (root == nullptr) {
        SDK_LOG(GetNetLog()).Printf("Net: no folder to write the received file %s", name.c_str());
        return false;
    }
    std::unique_ptr<Sdk::CFileDisk> file = root->Open(name, Sdk::CFileBase::MODE_WRITE);
    if (!file || !file->IsOpen()) return false;
    const bool written = size == 0 || file->Write(bytes, size) == size;
    file->Close();
    return written;
}

bool CNetManager::OnFileReceived(const uint8_t* data, uint32_t size) {
    SNetFileMessage message;
    if (!ParseFileMessage(data, size, false, message)) {
        SDK_LOG(GetNetLog()).Printf("Net: dropped a malformed FILE message (%u bytes)", size);
        return false;
    }
    if (message.strName.empty()) {
        Sdk::CFileBase memory(message.data.data(), message.uSize);
        return RaiseFileEvent(std::string(), nullptr, &memory);
    }
    const std::string name = Sdk::CPathName::Normalize(message.strName);
    Sdk::CFileSystem* root = nullptr;
    if (!WriteReceivedFile(name, message.uRootFlag, message.data.data(), message.uSize, root)) return false;
    return RaiseFileEvent(name, root, nullptr);
}

bool CNetManager::OnFilePartReceived(const uint8_t* data, uint32_t size) {
    SNetFileMessage message;
    if (!ParseFileMessage(data, size, true, message) || message.uCount > std::max<uint32_t>(message.uSize, 1)) {
        SDK_LOG(GetNetLog()).Printf("Net: dropped a malformed FILP message (%u bytes)", size);
        return false;
    }
    CNetFileReception* reception = nullptr;
    for (const std::unique_ptr<CNetFileReception>& candidate : m_fileReceptions)
        if (candidate->Matches(message.strName, message.uSize, message.uIndex)) {
            reception = candidate.get();
            break;
        }
    if (reception == nullptr) {
        if (message.uIndex >= message.uCount) return false;
        m_fileReceptions.push_back(
            std::make_unique<CNetFileReception>(message.strName, message.uSize, message.uCount));
        reception = m_fileReceptions.back().get();
    }
    if (!reception->Store(message.uIndex, message.uOffset, message.data)) {
        SDK_LOG(GetNetLog()).Printf("Net: dropped a FILP part %u of %s that does not fit its file", message.uIndex,
                                    message.strName.c_str());
        return false;
    }
    const std::string name = message.strName.empty() ? std::string() : Sdk::CPathName::Normalize(message.strName);
    PostNetEvent(CNetEventFilePart(name, message.uIndex, reception->GetPartCount()));
    if (!reception->IsComplete()) return true;
    if (name.empty()) {
        Sdk::CFileBase memory(reception->GetBuffer().data(), reception->GetSize());
        return PostNetEvent(CNetEventFile(std::string(), nullptr, &memory));
    }
    Sdk::CFileSystem* root = nullptr;
    if (!WriteReceivedFile(name, message.uRootFlag, reception->GetBuffer().data(), reception->GetSize(), root))
        return false;
    return RaiseFileEvent(name, root, nullptr);
}

} // namespace KR
