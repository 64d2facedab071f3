#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cli {

// An option of a command: a flag, or one that takes a value (`--name VALUE` or `--name=VALUE`).
struct OptionSpec {
    const char* name;       // without the leading "--"
    const char* value_name; // nullptr for a flag
    const char* help;
};

// What a command accepts: its operands (between `min_operands` and `max_operands`) and options.
struct CommandSpec {
    const char* name;
    const char* operands; // as the usage line shows them, e.g. "ID VAULT"
    const char* summary;
    int min_operands = 0;
    int max_operands = 0;
    std::vector<OptionSpec> options;
};

// The parsed command line of one command.
class Arguments {
public:
    QStringList operands;

    bool flag(const char* name) const { return _values.contains(QLatin1String(name)); }
    std::optional<QString> value(const char* name) const;
    void set(const QString& name, const QString& value) { _values.insert(name, value); }

private:
    QHash<QString, QString> _values;
};

// Refuses (status 1) an unknown option, a missing value or a wrong number of operands. "--" ends
// the options: what follows is operands, even when it starts with "-".
Arguments parse_arguments(const CommandSpec& spec, const QStringList& words);

// The command's --help text.
QString help_text(const CommandSpec& spec);

} // namespace cli
