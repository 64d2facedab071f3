/*
 * Searches the process's own memory for given secrets without the searcher adding matches of its
 * own. Secrets are XORed with a fixed mask when they are built, and each block read from
 * /proc/self/mem is XORed with the same mask, so the comparison runs masked against masked. The
 * list of mappings is taken once per scan, after the read buffer is mapped, and it decides which
 * address ranges are read and what name each hit carries.
 */
#include "support/memory_scan.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/mman.h>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr std::size_t CHUNK = 1 << 20;
constexpr std::size_t OVERLAP = 256; // longer than any secret looked for

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    QString name;
};

QList<Mapping> readable_mappings() {
    QList<Mapping> found;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    // Read whole before scanning: the list must not change under the reader.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A maps line has five fields (range, permissions, offset, device, inode) and then a name
        // if the mapping has one. The empty piece after the final newline fails the size test, so
        // the indexing below always has its fields.
        if (fields.size() < 5 || !fields[1].startsWith('r'))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        Mapping mapping;
        mapping.start = range[0].toULongLong(nullptr, 16);
        mapping.end = range[1].toULongLong(nullptr, 16);
        mapping.name = fields.size() > 5 ? QString::fromLocal8Bit(fields[5]) : QStringLiteral("anonymous");
        if (mapping.name == QLatin1String("[vvar]") || mapping.name == QLatin1String("[vsyscall]"))
            continue;
        found.append(mapping);
    }
    return found;
}

} // namespace

// The buffer starts uninitialized because the loop sets each byte: 'A' (0x41) is stored as 0x41 ^
// 0xA5 = 0xE4.
MaskedSecret::MaskedSecret(QString name, const void* plain, std::size_t size)
    : _name(std::move(name)), _masked(static_cast<qsizetype>(size), Qt::Uninitialized) {
    const auto* bytes = static_cast<const unsigned char*>(plain);
    for (std::size_t i = 0; i < size; ++i)
        _masked[static_cast<qsizetype>(i)] = static_cast<char>(bytes[i] ^ MASK);
}

QList<MaskedSecret> MaskedSecret::both_encodings(const QString& name, const QString& text) {
    QList<MaskedSecret> secrets;
    secrets.append(MaskedSecret(name + QStringLiteral(" (UTF-16)"), text.utf16(),
                                static_cast<std::size_t>(text.size()) * sizeof(char16_t)));
    QByteArray utf8 = text.toUtf8();
    secrets.append(MaskedSecret(name + QStringLiteral(" (UTF-8)"), utf8.constData(),
                                static_cast<std::size_t>(utf8.size())));
    // This temporary is plain text; left in freed heap memory it could turn up as a hit in a later
    // scan.
    OPENSSL_cleanse(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return secrets;
}

MaskedSecret::~MaskedSecret() = default;

QList<MemoryHit> scan_own_memory(const QList<MaskedSecret>& secrets) {
    QList<MemoryHit> hits;
    // The read buffer is a mapping of its own, so it can be left out of the scan.
    void* raw = mmap(nullptr, CHUNK + OVERLAP, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return hits;
    auto* buffer = static_cast<char*>(raw);
    const auto own_start = reinterpret_cast<std::uintptr_t>(buffer);
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    const QList<Mapping> mappings = readable_mappings();
    for (const Mapping& mapping : mappings) {
        if (mapping.start == own_start)
            continue;
        // Steps by CHUNK but reads OVERLAP bytes more, so a secret across a boundary is seen
        // whole: 20 bytes at offset 1048570 end at 1048590, within the 1048832 bytes read.
        for (std::uintptr_t at = mapping.start; at < mapping.end; at += CHUNK) {
            const std::size_t want = std::min<std::size_t>(CHUNK + OVERLAP, mapping.end - at);
            const ssize_t got = pread(mem, buffer, want, static_cast<off_t>(at));
            if (got <= 0)
                continue;
            // Masked at once: what the buffer holds from here on never matches a plain secret.
            for (ssize_t i = 0; i < got; ++i)
                buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i]) ^ MaskedSecret::MASK);
            // Only matches starting below this offset count here. One starting in the overlap is
            // found again at the start of the next read, and would otherwise be listed twice.
            const std::size_t searched = std::min<std::size_t>(static_cast<std::size_t>(got), CHUNK);
            for (const MaskedSecret& secret : secrets) {
                const QByteArray& pattern = secret.masked();
                const auto* begin = buffer;
                const auto* end = buffer + got;
                // Resuming one byte after a match also finds occurrences that overlap it.
                for (const auto* found = std::search(begin, end, pattern.begin(), pattern.end());
                     found != end; found = std::search(found + 1, end, pattern.begin(), pattern.end())) {
                    if (static_cast<std::size_t>(found - buffer) >= searched)
                        break; // the next chunk's
                    hits.append(
                        {secret.name(), at + static_cast<std::uintptr_t>(found - buffer), mapping.name});
                }
            }
        }
    }
    if (mem >= 0)
        ::close(mem);
    OPENSSL_cleanse(buffer, CHUNK + OVERLAP);
    munmap(raw, CHUNK + OVERLAP);
    return hits;
}

} // namespace testing_support
