#include "translator/formatter/menu.h"

#include <algorithm>
#include <string>

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {
namespace {

constexpr std::size_t flag_column = std::string_view("/MENU ").size();
constexpr std::size_t item_size = 77;

/// Writes the item that the text begins with, and gives the text from the next item on.
std::string_view write_menu_item(std::string_view items, host::TextWriter& file) {
  const std::size_t closing = std::min(items.find(quote, 1), items.size());
  file.write(items.substr(0, std::min(closing, 1 + item_size)));
  file.write("'\n");
  return host::trim_left(host::slice(items, closing + 1), " \t\r\n");
}

}  // namespace

bool write_menu(std::string_view statement, host::TextWriter& file) {
  std::string heading(statement.substr(0, statement.find(quote)));
  if (heading.size() > flag_column) {
    char& flag = heading[flag_column];
    if (flag == 'T' || flag == 'F') flag = flag == 'T' ? 'Y' : 'N';
  }
  const bool sound = !host::failed(file.error());
  file.write('\n' + heading + '\n');
  if (sound && host::failed(file.error())) return false;

  for (auto items = statement.substr(heading.size()); !items.empty();) {
    items = write_menu_item(items, file);
  }
  return true;
}

}  // namespace translator
