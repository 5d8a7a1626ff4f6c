// Test helper: bytes placed flush against an unreadable page, so that reading a single byte past them faults.
#pragma once
#include <QByteArray>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

class GuardedBytes {
public:
    explicit GuardedBytes(const QByteArray& bytes)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t dataPages = (std::size_t(bytes.size()) + page - 1) / page + 1;
        m_length = (dataPages + 1) * page;
        m_base = static_cast<char*>(mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        char* guard = m_base + dataPages * page;
        mprotect(guard, page, PROT_NONE);
        char* start = guard - bytes.size();
        std::memcpy(start, bytes.constData(), std::size_t(bytes.size()));
        m_bytes = QByteArray::fromRawData(start, bytes.size());
    }
    ~GuardedBytes() { munmap(m_base, m_length); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // The bytes, read in place (no copy is made).
    const QByteArray& bytes() const { return m_bytes; }

private:
    char* m_base = nullptr;
    std::size_t m_length = 0;
    QByteArray m_bytes;
};
