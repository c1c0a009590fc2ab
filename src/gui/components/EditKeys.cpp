#include "gui/components/EditKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace EditKeys {

bool editsWithoutCharacter(QKeyEvent* event)
{
    static const QKeySequence::StandardKey edits[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    for (const QKeySequence::StandardKey key : edits) {
        if (event->matches(key))
            return true;
    }
    return false;
}

bool isTypedCharacter(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

} // namespace EditKeys
