/*
 * Turns tab-separated text into a map of rows, each a map from column name to cell text. The
 * heading line is read first, since its names decide how many cells are taken from every later
 * line. A missing or empty heading gives an empty table, while a bad row costs only that row.
 */
#include "framework/D2TableMgr.h"

#include <vector>

#include "engine/core/Log.h"
#include "framework/StringUtil.h"

D2Table D2TableMgr::LoadTable(const std::string& text, const std::string& tableName, int fieldLine,
                              int contentLine) {
    D2Table table;
    std::vector<std::string> lines = StringUtil::Split(text, '\n');
    // Cells are stored untrimmed, so a '\r' left here would end up in the last column's text.
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();  // tables saved with CRLF

    std::vector<std::string> fields;
    const bool hasFieldLine = fieldLine >= 1 && static_cast<size_t>(fieldLine) <= lines.size();
    if (!hasFieldLine) {
        engine::Log::Errorf("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName);
        return table;
    }
    for (const auto& cell : StringUtil::Split(lines[static_cast<size_t>(fieldLine) - 1], '\t'))
        fields.push_back(StringUtil::Trim(cell));
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    if (fields.empty()) {
        engine::Log::Errorf("ParseTable fieldCnt <= 0, name:{0}", tableName);
        return table;
    }

    // Line numbers count from 1 and indexes from 0, so contentLine 3 starts at index 2; zero or
    // less starts at the first line.
    for (size_t i = contentLine >= 1 ? static_cast<size_t>(contentLine) - 1 : 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (StringUtil::Trim(line).empty()) continue;
        const std::vector<std::string> cells = StringUtil::Split(line, '\t');
        const int lineNumber = static_cast<int>(i) + 1;
        // A lone cell is accepted only when the table has a single column. This check also rejects
        // a line without cells, which keeps cells[0] below valid.
        if (cells.size() <= 1 && cells.size() < fields.size()) {
            engine::Log::Errorf("这是一个空行,表:{0} , 行:{1}", tableName, lineNumber);
            continue;
        }
        D2TableRow row;
        // Short rows are padded and surplus cells ignored: with 4 columns, 3 cells leave the
        // fourth "", and a fifth cell is dropped.
        for (size_t c = 0; c < fields.size(); ++c)
            row[fields[c]] = c < cells.size() ? cells[c] : std::string();
        const std::string& key = cells[0];
        if (table.count(key)) {
            // A repeated key is a fault of the asset: keep the first row, say which line lost.
            engine::Log::Errorf("ParseTable repeated key {0}, table:{1} , line:{2}", key, tableName,
                                lineNumber);
            continue;
        }
        table.emplace(key, std::move(row));
    }
    return table;
}
