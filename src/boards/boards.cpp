/*
 * Adds the English, letter-list and symbol handlers to one shared table, so registration takes a
 * single call.
 */
#include "boards/boards.h"

#include "boards/english.h"
#include "boards/letter_lists.h"
#include "boards/symbols.h"

namespace ziziz::boards {

void RegisterBoardHandlers(HandlerTable& table) {
  RegisterEnglishHandlers(table);
  RegisterLetterListHandlers(table);
  RegisterSymbolHandlers(table);
}

}  // namespace ziziz::boards
