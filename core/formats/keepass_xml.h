#pragma once

#include "core/formats/foreign_file.h"

#include <QByteArray>
#include <stop_token>

// The KeePass 2 XML export that KeePass and KeePassXC write: groups holding entries of `String`
// key and value pairs. The recycle bin and each entry's history are left out.
namespace core::formats::keepass_xml {

inline const QString NAME = QStringLiteral("KeePass XML");

// Whether the document's root element is KeePass's (looked at without reading the whole file).
bool is_export(const QByteArray& bytes);

// Read through QXmlStreamReader; a DTD, an entity of its own or nesting past the store's depth
// limit are refused, as is a protected (encrypted) value. StoreError with the line number.
ForeignFile read(const QByteArray& bytes, std::stop_token stop);

} // namespace core::formats::keepass_xml
