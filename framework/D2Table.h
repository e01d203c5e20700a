#pragma once
#include <map>
#include <string>

/// One table row: column name -> cell text as written.
using D2TableRow = std::map<std::string, std::string>;
/// A parsed table: row key (the row's first cell) -> row.
using D2Table = std::map<std::string, D2TableRow>;
