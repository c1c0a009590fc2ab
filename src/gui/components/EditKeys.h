#pragma once

class QKeyEvent;

// How a key press would change the text of an edit control.
namespace EditKeys {

// Keys that change the text without typing a character: deleting, cutting,
// pasting, undoing.
bool editsWithoutCharacter(QKeyEvent* event);
// A key that types printable characters.
bool isTypedCharacter(QKeyEvent* event);

} // namespace EditKeys
