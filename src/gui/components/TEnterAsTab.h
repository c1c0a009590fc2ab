#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Makes Enter move the focus to the next control, as Tab does, in every window
// of the application (Shift+Enter to the previous one). Controls whose class is
// named in ExcludeComponents keep their own Enter: a focused button is pressed,
// a multi-line editor starts a new line. The main keyboard's Enter and the
// keypad's are configured apart. As a side duty, a left or right mouse press
// anywhere clears a forced busy pointer.
//
// The Enter itself is never swallowed: the focused control and the window's
// key preview still get it, and the Tab follows it through the event queue.
class TEnterAsTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TEnterAsTabKeyValue KeyboardEnterType READ KeyboardEnterType WRITE setKeyboardEnterType)
    Q_PROPERTY(TEnterAsTabKeyValue KeypadEnterType READ KeypadEnterType WRITE setKeypadEnterType)
    Q_PROPERTY(QStringList ExcludeComponents READ ExcludeComponents WRITE setExcludeComponents)

public:
    // kyTab: that Enter moves the focus; kyEnter: it is left alone.
    enum TEnterAsTabKeyValue { kyTab, kyEnter };
    Q_ENUM(TEnterAsTabKeyValue)

    explicit TEnterAsTab(QObject* parent = nullptr);
    ~TEnterAsTab() override;

    // Qt's classes for push buttons and for plain and rich multi-line editors.
    // Add a class name to the returned list to give another control its Enter.
    static QStringList defaultExcludeComponents();

    TEnterAsTabKeyValue KeyboardEnterType() const { return m_keyboardEnterType; }
    void setKeyboardEnterType(TEnterAsTabKeyValue value) { m_keyboardEnterType = value; }
    TEnterAsTabKeyValue KeypadEnterType() const { return m_keypadEnterType; }
    void setKeypadEnterType(TEnterAsTabKeyValue value) { m_keypadEnterType = value; }

    // Class names, compared without regard to letter case. A control is
    // excluded when its own class or any class it derives from is named, so
    // our subclasses of an excluded Qt class keep their Enter too.
    QStringList ExcludeComponents() const { return m_excludeComponents; }
    void setExcludeComponents(const QStringList& classNames) { m_excludeComponents = classNames; }
    bool isExcluded(const QObject* control) const;

    // Starts watching the application's events; until then nothing happens.
    void Activate();
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterPressed(QWidget* control, Qt::KeyboardModifiers modifiers);

    TEnterAsTabKeyValue m_keyboardEnterType = kyTab;
    TEnterAsTabKeyValue m_keypadEnterType = kyTab;
    QStringList m_excludeComponents;
    bool m_active = false;
};
