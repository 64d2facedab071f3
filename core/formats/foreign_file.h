#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// What a reader found in an import file, before it is compared with the store.
namespace core::formats {

// A login as another program exported it. Texts are UTF-8, byte for byte as in the file.
struct ForeignLogin {
    std::string site; // the title, or the URL's host when there is none
    std::string username;
    std::string password;
    std::string url;
    std::string notes;
    std::string totp;
    QString vault; // the vault's name; empty for the reserved vault
};

struct ForeignNote {
    std::string title;
    std::string body;
};

struct ForeignFile {
    QString format;
    // The program's own export: entries as the store writes them, matched by site and user name.
    bool own_export = false;
    std::vector<Json> own_entries;
    int own_incomplete = 0; // entries without a site or a password
    // Any other program's export: matched by site, user name and password.
    std::vector<ForeignLogin> logins;
    std::vector<ForeignNote> notes;
    QStringList not_imported; // what parsed but has no place here
    int recycled = 0;         // entries in a recycle bin, left out
};

// The site of a login: its title, else the host of its URL, else the URL as written.
std::string site_of(const std::string& title, const std::string& url);

// An item's name in double quotes, as the preview names what it leaves out.
QString quoted_name(const std::string& name);

} // namespace core::formats
