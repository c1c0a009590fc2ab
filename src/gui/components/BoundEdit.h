#pragma once

#include "gui/components/TFieldDataLink.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>

// The guards a data-bound edit field keeps against changes made by other
// means than typing: the context menu's cut, paste and delete, a drop, an
// input method's text. Each asks the field's link first, which puts the table
// into editing when it may; when it may not, nothing changes. Edit is the
// Qt edit the field is (QLineEdit, QPlainTextEdit).
template <class Edit> class BoundEdit : public Edit
{
public:
    using Edit::Edit;

protected:
    virtual TFieldDataLink* link() const = 0;

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu's cut, paste and delete cannot be told apart from here:
        // ask before it opens and offer them only when the table can be edited.
        if (this->isReadOnly() || link()->mayModify()) {
            Edit::contextMenuEvent(event);
            return;
        }
        this->setReadOnly(true);
        Edit::contextMenuEvent(event);
        this->setReadOnly(false);
    }

    void dropEvent(QDropEvent* event) override
    {
        // Moving text inside the field removes it at its origin before the
        // insert is judged: ask first.
        if (!link()->mayModify()) {
            event->ignore();
            return;
        }
        Edit::dropEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if ((!event->commitString().isEmpty() || event->replacementLength() > 0) && !link()->mayModify()) {
            event->ignore();
            return;
        }
        Edit::inputMethodEvent(event);
    }
};
