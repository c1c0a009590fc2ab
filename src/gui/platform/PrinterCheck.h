#pragma once

#include <QObject>

#include <memory>

class QTimer;

// ImpressoraPadraoValida() asked on a thread of its own, so the window keeps
// painting while a silent print server takes the seconds the check allows
// it. One question at a time: asking again while one is out does nothing.
// The answer comes back on the thread that asked.
class PrinterCheck : public QObject
{
    Q_OBJECT

public:
    explicit PrinterCheck(QObject* parent = nullptr);
    ~PrinterCheck() override;

    void start();
    bool isRunning() const;

signals:
    void answered(bool valid);

private:
    struct Question;

    std::shared_ptr<Question> m_question;
    QTimer* m_watch = nullptr;
};
