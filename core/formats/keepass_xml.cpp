/*
 * Reads a KeePass XML export in one forward pass and turns its entries into logins. A stack of
 * open element names tells where the reader stands, and a second stack holds the open groups,
 * whose names form the vault path. The strings of an entry are gathered in a map while it is open;
 * when it closes, the known keys become a login and the others are listed as not imported. Entries
 * in the recycle bin are only counted. Anything the pass cannot read is refused with the current
 * line number.
 */
#include "core/formats/keepass_xml.h"

#include "core/formats/group_path.h"
#include "core/formats/text_checks.h"
#include "core/json.h"

#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace core::formats::keepass_xml {

namespace {

const QString ROOT = QStringLiteral("KeePassFile");

struct Group {
    QString name;
    bool in_bin = false;
};

class Reader {
public:
    Reader(const QByteArray& bytes, std::stop_token stop) : _xml(bytes), _stop(std::move(stop)) {
        _xml.setNamespaceProcessing(false);
        _file.format = NAME;
    }

    ForeignFile read() {
        // atEnd is also true after a parse error, so damaged or cut-off XML leaves the loop like a
        // finished file and is told apart by hasError below. A stop returns what was read so far,
        // and the caller has to check the token.
        while (!_xml.atEnd() && !_stop.stop_requested()) {
            switch (_xml.readNext()) {
            // This case and the next need no break, because refuse does not return.
            case QXmlStreamReader::DTD:
                refuse(QStringLiteral("a document type declaration, which this import does not read"));
            case QXmlStreamReader::EntityReference:
                refuse(QStringLiteral("an entity reference, which this import does not read"));
            case QXmlStreamReader::StartElement:
                start_element();
                break;
            case QXmlStreamReader::EndElement:
                end_element();
                break;
            default:
                break;
            }
        }
        if (_xml.hasError())
            refuse(_xml.errorString());
        return std::move(_file);
    }

private:
    [[noreturn]] void refuse(const QString& reason) {
        refuse_at(static_cast<int>(_xml.lineNumber()), reason);
    }

    QStringView name() const { return _xml.name(); }
    bool parent_is(QStringView parent) const { return !_open.empty() && _open.back() == parent; }

    // Consumes the element up to and including its end tag. A child element inside it is an error
    // and refuses the file.
    QString text() {
        const QString value = _xml.readElementText();
        if (_xml.hasError())
            refuse(_xml.errorString());
        return value;
    }

    // Elements read by text() or skipped whole return early and are not pushed on _open, since
    // their end tag is already consumed and end_element will not see it. Pushing them would leave
    // the stack one level off for the rest of the file.
    void start_element() {
        if (_open.empty() && name() != ROOT)
            refuse(QStringLiteral("the root element is not %1").arg(ROOT));
        if (_open.size() >= json::MAX_DEPTH)
            refuse(QStringLiteral("elements nested more than %1 levels deep").arg(json::MAX_DEPTH));
        // The id has to be read before the groups, because group_detail compares each group's UUID
        // as it arrives and does not look back.
        if (name() == u"RecycleBinUUID" && parent_is(u"Meta")) {
            _bin_uuid = text();
            return;
        }
        // Old versions carry String elements of their own, which would otherwise be offered to the
        // entry that is still open.
        if (name() == u"History" && parent_is(u"Entry")) {
            _xml.skipCurrentElement(); // earlier versions of the entry
            return;
        }
        if (parent_is(u"Group") && (name() == u"Name" || name() == u"UUID")) {
            group_detail(name() == u"Name", text());
            return;
        }
        if (parent_is(u"String") && _entry && (name() == u"Key" || name() == u"Value")) {
            string_part(name() == u"Key");
            return;
        }
        // A subgroup takes over the bin mark when it opens, so everything below the bin counts as
        // recycled at any depth.
        if (name() == u"Group")
            _groups.push_back({QString(), !_groups.empty() && _groups.back().in_bin});
        else if (name() == u"Entry" && parent_is(u"Group"))
            _entry.emplace();
        else if (name() == u"Binary" && parent_is(u"Entry"))
            _attachments = true;
        _open.push_back(name().toString());
    }

    // The name is popped first, so parent_is then asks about the parent of the element that has
    // just closed. A key that occurs twice in an entry keeps its first value, since emplace does
    // not overwrite.
    void end_element() {
        if (_open.empty())
            return;
        const QString closed = _open.back();
        _open.pop_back();
        if (closed == u"Group")
            _groups.pop_back();
        else if (closed == u"Entry" && _entry && parent_is(u"Group"))
            end_entry();
        else if (closed == u"String" && _entry)
            _entry->emplace(_key, std::move(_value));
    }

    void group_detail(bool is_name, const QString& value) {
        if (_groups.empty())
            return;
        // Without the test for an empty id, a group with an empty UUID would pass for the bin in a
        // file that names none.
        if (is_name)
            _groups.back().name = value;
        else if (!_bin_uuid.isEmpty() && value == _bin_uuid)
            _groups.back().in_bin = true;
    }

    // The attribute is tested before text(), which moves the reader on from the start tag that
    // carries it. One protected value refuses the whole file.
    void string_part(bool is_key) {
        if (!is_key &&
            _xml.attributes().value(QStringLiteral("Protected")).compare(u"True", Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("a protected value: export the database as unencrypted XML"));
        const QString value = text();
        if (is_key)
            _key = value;
        else
            _value = value.toStdString();
    }

    // Removes what it returns, so that after all known keys are taken the map holds just the
    // fields with no place in a login.
    std::string take(std::map<QString, std::string>& fields, const QString& key) {
        const auto found = fields.find(key);
        if (found == fields.end())
            return {};
        std::string value = std::move(found->second);
        fields.erase(found);
        return value;
    }

    // The entry state is cleared before the recycle bin return; otherwise an attachment in a
    // binned entry would be reported for the next one.
    void end_entry() {
        std::map<QString, std::string> fields = std::move(*_entry);
        _entry.reset();
        const bool attachments = std::exchange(_attachments, false);
        if (!_groups.empty() && _groups.back().in_bin) {
            ++_file.recycled;
            return;
        }
        QStringList path;
        for (const Group& group : _groups)
            path.append(group.name);
        const std::string title = take(fields, QStringLiteral("Title"));
        const std::string url = take(fields, QStringLiteral("URL"));
        // The seed is tried only when otp is missing or empty. If both are filled, otp wins and
        // the seed stays in the map, to be listed as a custom field.
        std::string totp = take(fields, QStringLiteral("otp"));
        if (totp.empty())
            totp = take(fields, QStringLiteral("TOTP Seed"));
        _file.logins.push_back({site_of(title, url), take(fields, QStringLiteral("UserName")),
                                take(fields, QStringLiteral("Password")), url,
                                take(fields, QStringLiteral("Notes")), totp, vault_of_group_path(path)});
        const QString shown = quoted_name(_file.logins.back().site);
        // For an entry titled Mail with a filled field PIN, this adds: custom field "PIN" of
        // "Mail". Empty fields are passed over silently.
        for (const auto& [key, value] : fields)
            if (!value.empty())
                _file.not_imported.append(QStringLiteral("custom field \"%1\" of %2").arg(key, shown));
        if (attachments)
            _file.not_imported.append(QStringLiteral("attachments of %1").arg(shown));
    }

    QXmlStreamReader _xml;
    std::stop_token _stop;
    ForeignFile _file;
    std::vector<QString> _open; // the elements open now, outermost first
    // Grows and shrinks together with the Group elements in _open; the first one is the root,
    // which the vault name leaves out.
    std::vector<Group> _groups;
    QString _bin_uuid;
    // Set only while an entry directly inside a group is open; strings found elsewhere are
    // ignored.
    std::optional<std::map<QString, std::string>> _entry;
    bool _attachments = false;
    QString _key;
    std::string _value;
};

} // namespace

// Reads no further than the first start tag, so a comment or XML declaration before the root does
// no harm, and damage after it is left for read to report.
bool is_export(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return xml.name() == ROOT;
        if (token == QXmlStreamReader::Invalid)
            return false;
    }
    return false;
}

ForeignFile read(const QByteArray& bytes, std::stop_token stop) {
    return Reader(bytes, std::move(stop)).read();
}

} // namespace core::formats::keepass_xml
