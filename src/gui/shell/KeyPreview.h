#pragma once

#include <QList>
#include <QObject>

class QKeyEvent;
class QWidget;

// Lets a window see each key pressed in it before the control that has the
// focus, exactly once. Qt hands a key the control ignores on to its parents
// as the same event object, and builds key events on the stack, so one
// press may lie where the last one lay: the address of an event tells two
// presses apart only while the first is being delivered. The preview
// therefore delivers each press itself, inside its own frame, and knows the
// press by its address for exactly that long.
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    explicit KeyPreview(QWidget* window);
    ~KeyPreview() override;

signals:
    // Before the focused control sees the key.
    void keyPressed(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    // The presses being delivered now, the innermost last.
    QList<const QEvent*> m_delivering;
};
