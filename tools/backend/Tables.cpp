/*
 * Serves three tables from the one database table table_rows, which keeps the columns of each row
 * as a JSON text beside its table name, user and id. The handle method builds a Scope from the
 * table and the user, and every statement is bound to it, so a request reaches only that user's
 * rows. Filters never become SQL: forEachRowMatching reads all the rows of the scope and tests
 * each in memory, for select and remove alike. Writes go through save, from upsert and
 * createProfile.
 */
#include "tools/backend/Tables.h"

#include "base/Uuid.h"

namespace tavelin::server {
namespace {

const QString profiles = "profiles";

/// A column's value as a filter writes it. UUIDs compare without regard to case.
QString comparable(const QString& value)
{
    // Only a value that parses as a UUID is lowered; any other text, such as a word in capitals,
    // keeps its case and is compared exactly.
    return parseUuid(value) ? value.toLower() : value;
}

std::optional<QString> cell(const json::Value& row, const QString& column)
{
    const std::optional<QString> value = json::member<QString>(row, column.toUtf8().constData());
    return value ? std::optional(comparable(*value)) : std::nullopt;
}

struct Filter {
    QString column;
    std::optional<QStringList> accepted; ///< None: any value but null.

    bool passes(const json::Value& row) const
    {
        // A row whose column is missing or null passes no filter on that column, whatever the
        // filter accepts.
        const std::optional<QString> value = cell(row, column);
        return value && (!accepted || accepted->contains(*value));
    }
};

Checked<std::vector<Filter>> filtersOf(const QUrlQuery& query)
{
    std::vector<Filter> filters;
    // A column named twice gives two filters, and a row must pass both.
    for (const auto& [column, condition] : query.queryItems(QUrl::FullyDecoded)) {
        if (column == "select" || column == "limit")
            continue;
        if (condition == "not.is.null") {
            filters.push_back({column});
            continue;
        }
        // For eq.abc the accepted list is abc alone; in.(a,b) loses its first four characters and
        // its last, and splits into a and b. An empty in.() leaves one empty string, which matches
        // only an empty value.
        QStringList accepted;
        if (condition.startsWith("eq."))
            accepted = {condition.sliced(3)};
        else if (condition.startsWith("in.(") && condition.endsWith(")"))
            accepted = condition.sliced(4).chopped(1).split(u',');
        else
            return std::unexpected(badRequest("Only the filters eq, in and not.is.null are supported."));
        // Brought to the same form as cell gives, or a UUID sent in capitals would match nothing.
        std::ranges::transform(accepted, accepted.begin(), comparable);
        filters.push_back({column, accepted});
    }
    return filters;
}

json::Value projected(const json::Value& row, const QString& columns)
{
    if (columns.isEmpty() || columns == "*")
        return row;
    json::Value chosen = json::Value::object();
    // A column that the row lacks is answered as null rather than left out.
    for (const QString& column : columns.split(u','))
        chosen[column.toStdString()] = row.value(column.toStdString(), json::Value());
    return chosen;
}

} // namespace

Tables::Tables(Database& database)
    : m_database(database)
{
}

Response Tables::handle(const QString& table, const QString& userID, const Request& request)
{
    if (table != profiles && table != "personal_dictionary" && table != "dictation_history")
        return refusal(404, "not_found", "No such table.");
    const Scope scope{table, userID};
    if (request.method == "GET")
        return select(scope, request.query);
    // Comes before the methods are told apart, so anything but GET on a profile gets 403, never
    // 405.
    if (table == profiles)
        return refusal(403, "forbidden", "A profile cannot be changed.");
    if (request.method == "POST")
        return upsert(scope, request);
    if (request.method == "DELETE")
        return remove(scope, request.query);
    return refusal(405, "method_not_allowed", "Use GET, POST or DELETE.");
}

// Calls save directly, since handle refuses every change to a profile. The user's ID is also the
// id of the row.
void Tables::createProfile(const QString& userID)
{
    save({profiles, userID}, userID,
         {{"id", userID.toStdString()}, {"plan", "free"}, {"role", "user"}, {"full_name", nullptr}});
}

Response Tables::select(const Scope& scope, const QUrlQuery& query)
{
    // Text that is not a number reads as 0, so it selects no rows, as limit=0 does.
    const std::optional<std::size_t> limit =
        query.hasQueryItem("limit") ? std::optional<std::size_t>(query.queryItemValue("limit").toUInt()) : std::nullopt;
    const QString columns = query.queryItemValue("select", QUrl::FullyDecoded);
    // Written a row at a time, since a whole table held as JSON values takes many times the size of its text.
    QByteArray answer = "[";
    std::size_t count = 0;
    const Checked<void> selected = forEachRowMatching(scope, query, [&](const json::Value& row) {
        // Without a limit the comparison is never true, since a count never equals an empty
        // optional. With one, the remaining rows are still visited but add nothing.
        if (count == limit)
            return;
        answer += (count++ == 0 ? "" : ",") + json::serialize(projected(row, columns));
    });
    if (!selected)
        return selected.error();
    return {.body = answer + ']'};
}

Response Tables::upsert(const Scope& scope, const Request& request)
{
    if (request.body.size() > largestUpsert)
        return tooLarge();
    const json::Value body = request.jsonBody();
    const json::Value rows = body.is_array() ? body : json::Value::array({body});
    const bool merges = request.header("prefer").contains("resolution=merge-duplicates");
    // Every row is checked before the first is written, so a refusal leaves the table as it was.
    for (const json::Value& row : rows) {
        const std::optional<QString> id = cell(row, "id");
        if (!id || !parseUuid(*id))
            return badRequest("Every row is an object whose id is a UUID.");
        // A row without a user_id counts as the caller's own. A UUID in scope.userID has to be in
        // lower case, because cell lowers the one it is compared with.
        if (cell(row, "user_id").value_or(scope.userID) != scope.userID)
            return refusal(403, "forbidden", "The row belongs to another user.");
        if (!merges && find(scope, *id))
            return refusal(409, "conflict", "The row exists already.");
    }
    m_database.inTransaction([&] {
        for (const json::Value& row : rows) {
            const QString id = cell(row, "id").value();
            // Looked up inside the loop, so a second row with the same id in one request merges
            // into the first.
            json::Value merged = find(scope, id).value_or(json::Value::object());
            // Columns that were sent replace the stored ones and the others stay: {a: 1, b: 2}
            // updated with {b: 3} becomes {a: 1, b: 3}.
            merged.update(row);
            merged["user_id"] = scope.userID.toStdString();
            save(scope, id, merged);
        }
    });
    return {.status = 201};
}

Response Tables::remove(const Scope& scope, const QUrlQuery& query)
{
    // The parameters select and limit are no filters, so a deletion with only these is refused
    // rather than emptying the table. A filter that cannot be read passes here and is reported by
    // forEachRowMatching below.
    if (const auto filters = filtersOf(query); filters && filters->empty())
        return badRequest("A deletion needs a filter.");
    // The ids are gathered first, so that nothing is deleted while the rows are still being read.
    // Each stored row has an id, as upsert and createProfile see to it.
    QStringList ids;
    const Checked<void> found =
        forEachRowMatching(scope, query, [&](const json::Value& row) { ids.append(cell(row, "id").value()); });
    if (!found)
        return found.error();
    m_database.inTransaction([&] {
        for (const QString& id : ids)
            m_database.run("DELETE FROM table_rows WHERE name = ? AND user_id = ? AND id = ?",
                           {scope.table, scope.userID, id});
    });
    // Also the answer when no row matched.
    return {.status = 204};
}

Checked<void> Tables::forEachRowMatching(const Scope& scope, const QUrlQuery& query,
                                         const std::function<void(const json::Value&)>& visit)
{
    const auto filters = filtersOf(query);
    if (!filters)
        return std::unexpected(filters.error());
    for (const Database::Row& stored :
         m_database.run("SELECT columns FROM table_rows WHERE name = ? AND user_id = ?", {scope.table, scope.userID})) {
        const json::Value row = json::parse(stored[0].toByteArray()).value();
        // With no filters this holds for every row, so a plain select gets the whole scope.
        if (std::ranges::all_of(*filters, [&](const Filter& filter) { return filter.passes(row); }))
            visit(row);
    }
    return {};
}

std::optional<json::Value> Tables::find(const Scope& scope, const QString& id)
{
    const auto rows = m_database.run("SELECT columns FROM table_rows WHERE name = ? AND user_id = ? AND id = ?",
                                     {scope.table, scope.userID, id});
    if (rows.empty())
        return std::nullopt;
    return std::make_optional(json::parse(rows[0][0].toByteArray()).value());
}

void Tables::save(const Scope& scope, const QString& id, const json::Value& row)
{
    // The values go in by position, so their order must match the columns of table_rows.
    m_database.run("INSERT OR REPLACE INTO table_rows VALUES (?, ?, ?, ?)",
                   {scope.table, scope.userID, id, QString::fromUtf8(json::serialize(row))});
}

} // namespace tavelin::server
