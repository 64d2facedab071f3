#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace testing_support {

// A secret the scan looks for, held only masked (each byte XOR MASK) so that the scanner's own
// copy is never a match.
class MaskedSecret {
public:
    static constexpr unsigned char MASK = 0xA5;

    // Masks `size` bytes from `plain` without making a plain copy of them.
    MaskedSecret(QString name, const void* plain, std::size_t size);
    // The text's UTF-16 code units and its UTF-8 bytes, as two secrets named "{name} (UTF-16)" and
    // "{name} (UTF-8)".
    static QList<MaskedSecret> both_encodings(const QString& name, const QString& text);
    ~MaskedSecret();
    MaskedSecret(const MaskedSecret& other) = default;
    MaskedSecret& operator=(const MaskedSecret& other) = default;

    const QString& name() const { return _name; }
    const QByteArray& masked() const { return _masked; }

private:
    QString _name;
    QByteArray _masked;
};

// One place where a secret stands in this process's memory.
struct MemoryHit {
    QString secret;
    std::uintptr_t address = 0;
    QString region; // the mapping's name from /proc/self/maps: [heap], [stack], a file, or "anonymous"
};

// Reads every readable private mapping of this process through /proc/self/mem and returns each
// place where one of the secrets stands. The scan's own read buffer lies outside the scanned
// mappings' heap and is skipped.
QList<MemoryHit> scan_own_memory(const QList<MaskedSecret>& secrets);

} // namespace testing_support
