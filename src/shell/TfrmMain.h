#pragma once

#include <QWidget>

// The program's one lasting window.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
};
