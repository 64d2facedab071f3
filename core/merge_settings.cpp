/*
 * Merges two copies of the settings, starting from a copy of ours and overwriting the keys it
 * decides. User settings are settled key by key by change time, while the password hash, salt and
 * change time move as a group from one side. Ties fall to greater_bytes on the values, so they do
 * not hang on which copy is called ours. Replaced salts are collected in a list, and the lockout
 * fields keep the stricter value. A key outside these groups that only theirs holds is dropped.
 */
#include "core/merge.h"
#include "core/merge_common.h"
#include "core/shared_settings.h"

#include <algorithm>

namespace core::merge {

using namespace common;
namespace shared = vault::shared_settings;

namespace {

// A missing table or entry counts as 0, so an unstamped setting loses to one stamped with a
// positive time.
qint64 setting_time(const Json& settings, const std::string& key) {
    const auto times = settings.find(shared::CHANGED_KEY);
    return times != settings.end() ? integer_of(*times, key.c_str(), 0) : 0;
}

double number_of(const Json& settings, const char* key) {
    const auto found = settings.find(key);
    return found != settings.end() && found->is_number() ? found->get<double>() : 0.0;
}

// The user settings, key by key, with their merged change times.
void merge_user_settings(Json& result, const Json& ours, const Json& theirs, Changes& changes) {
    Json times = Json::object();
    // Times are looked up for keys a side still holds, so a stamp without its setting does not
    // enter the new table; the later of both is kept.
    for (const Json* side : {&ours, &theirs})
        for (const auto& [key, value] : side->items()) {
            if (!shared::is_user_setting(key))
                continue;
            const qint64 at = setting_time(*side, key);
            if (at > integer_of(times, key.c_str(), 0))
                times[key] = at;
        }
    for (const auto& [key, value] : theirs.items()) {
        if (!shared::is_user_setting(key))
            continue;
        const auto mine = ours.find(key);
        // A key ours lacks is taken whatever its time. With ours at 100 and theirs at 250 theirs
        // wins; with both at 100 greater_bytes decides.
        const bool take = mine == ours.end() || [&] {
            const qint64 ta = setting_time(ours, key);
            const qint64 tb = setting_time(theirs, key);
            return tb > ta || (tb == ta && greater_bytes(value, *mine));
        }();
        if (take && (mine == ours.end() || *mine != value)) {
            result[key] = value;
            changes.details.push_back(QStringLiteral("setting %1").arg(QString::fromStdString(key)));
        }
    }
    if (!times.empty())
        result[shared::CHANGED_KEY] = std::move(times);
}

// The later password change wins; the salt it replaced, if any, joins the earlier ones.
void merge_password(Json& result, const Json& ours, const Json& theirs, Changes& changes) {
    const qint64 ta = integer_of(ours, shared::PASSWORD_CHANGED_KEY, 0);
    const qint64 tb = integer_of(theirs, shared::PASSWORD_CHANGED_KEY, 0);
    const Json salt_a = ours.value("salt", Json(""));
    const Json salt_b = theirs.value("salt", Json(""));
    const bool from_b = tb > ta || (tb == ta && greater_bytes(salt_b, salt_a));
    const Json& winner = from_b ? theirs : ours;
    const Json& loser = from_b ? ours : theirs;
    for (const char* key : {"password_hash", "salt", shared::PASSWORD_CHANGED_KEY})
        if (winner.contains(key))
            result[key] = winner[key];
    if (from_b && salt_a != salt_b)
        changes.details.push_back(QStringLiteral("master password (changed on another computer)"));

    Json salts = Json::array();
    // Skips a salt that is not a string, is already listed or is the winner's own, so the first
    // record of a salt keeps its replaced time.
    const auto add = [&salts, &winner](const Json& record) {
        const Json salt = record.value("salt", Json());
        const bool listed = std::any_of(salts.begin(), salts.end(),
                                        [&](const Json& r) { return r.value("salt", Json()) == salt; });
        if (salt.is_string() && !listed && salt != winner.value("salt", Json("")))
            salts.push_back(record);
    };
    for (const Json* side : {&ours, &theirs})
        if (const auto list = side->find(shared::EARLIER_SALTS_KEY); list != side->end() && list->is_array())
            for (const auto& record : *list)
                if (record.is_object())
                    add(record);
    // The replaced time is the winner's change time: with ours at 100 and theirs at 250, our salt
    // is recorded with 250. Equal salts add nothing.
    if (const Json lost = loser.value("salt", Json(""));
        lost.is_string() && !lost.get_ref<const std::string&>().empty())
        add(Json{{"salt", lost}, {"replaced", std::max(ta, tb)}});
    std::stable_sort(salts.begin(), salts.end(), [](const Json& a, const Json& b) {
        return integer_of(a, "replaced", 0) < integer_of(b, "replaced", 0);
    });
    if (!salts.empty())
        result[shared::EARLIER_SALTS_KEY] = std::move(salts);
}

} // namespace

Merged merge_settings(const Json& ours, const Json& theirs) {
    Merged merged{ours, {}};
    Json& result = merged.value;
    merge_user_settings(result, ours, theirs, merged.changes);
    merge_password(result, ours, theirs, merged.changes);
    if (ours.contains("failed_attempts") || theirs.contains("failed_attempts"))
        result["failed_attempts"] =
            std::max(integer_of(ours, "failed_attempts", 0), integer_of(theirs, "failed_attempts", 0));
    // Compared as doubles but copied as stored, so the JSON number type survives; a missing or
    // non-numeric value counts as 0.
    if (number_of(theirs, "lockout_until") > number_of(ours, "lockout_until"))
        result["lockout_until"] = theirs["lockout_until"];
    return merged;
}

} // namespace core::merge
