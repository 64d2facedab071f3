/*
 * Turns the words after a command's name into operands and option values, going by that command's
 * CommandSpec, and writes its help from the same spec. parse_arguments walks the words once, looks
 * options up with find_option and throws through refuse at the first option it cannot accept; the
 * operand count is checked after the walk.
 */
#include "cli/arguments.h"

#include "cli/cli_error.h"

namespace cli {

namespace {
const OptionSpec* find_option(const CommandSpec& spec, const QString& name) {
    for (const OptionSpec& option : spec.options)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

QString usage_hint(const CommandSpec& spec) {
    return QStringLiteral(" (see: quillvane-cli %1 --help)").arg(QLatin1String(spec.name));
}
} // namespace

std::optional<QString> Arguments::value(const char* name) const {
    const auto found = _values.constFind(QLatin1String(name));
    // A flag is stored with an empty value, so nullopt means not given, while an empty string
    // means given but empty; edit relies on the difference to clear a field.
    if (found == _values.constEnd())
        return std::nullopt;
    return *found;
}

Arguments parse_arguments(const CommandSpec& spec, const QStringList& words) {
    Arguments parsed;
    bool options_ended = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (options_ended || !word.startsWith(QLatin1String("--"))) {
            parsed.operands << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            options_ended = true;
            continue;
        }
        const qsizetype equals = word.indexOf(u'=');
        // For "--user=ann" equals is 6 and the name is the 4 characters from index 2; without "=",
        // the length -1 takes the rest of the word.
        const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
        const OptionSpec* option = find_option(spec, name);
        if (!option)
            refuse(QStringLiteral("Unknown option --%1.").arg(name) + usage_hint(spec));
        if (!option->value_name) {
            if (equals >= 0)
                refuse(QStringLiteral("The option --%1 takes no value.").arg(name));
            parsed.set(name, QString());
        } else if (equals >= 0) {
            // The first "=" is the one that splits, so --url=a=b gives "a=b", and --url= gives an
            // empty value.
            parsed.set(name, word.mid(equals + 1));
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like, even "--notes", and ++i keeps the
            // loop from reading it again.
            parsed.set(name, words[++i]);
        } else {
            refuse(QStringLiteral("The option --%1 needs a value (%2).")
                       .arg(name, QLatin1String(option->value_name)));
        }
    }
    const auto count = parsed.operands.size();
    if (count < spec.min_operands || count > spec.max_operands)
        refuse(QStringLiteral("Wrong number of arguments for %1.").arg(QLatin1String(spec.name)) +
               usage_hint(spec));
    return parsed;
}

QString help_text(const CommandSpec& spec) {
    QString text = QStringLiteral("Usage: quillvane-cli %1").arg(QLatin1String(spec.name));
    if (*spec.operands)
        text += u' ' + QLatin1String(spec.operands);
    if (!spec.options.empty())
        text += QStringLiteral(" [options]");
    text += QStringLiteral("\n\n%1\n").arg(QLatin1String(spec.summary));
    if (!spec.options.empty())
        text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : spec.options) {
        QString form = QStringLiteral("--") + QLatin1String(option.name);
        if (option.value_name)
            form += u' ' + QLatin1String(option.value_name);
        // The width -22 pads on the right to line up the help column; a longer form is not cut.
        text += QStringLiteral("  %1  %2\n").arg(form, -22).arg(QLatin1String(option.help));
    }
    return text + QStringLiteral("  --help                  this text");
}

} // namespace cli
