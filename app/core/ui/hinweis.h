#pragma once

#include <QLabel>

namespace quorvel {

// An explanatory paragraph under a heading or above a form, 12 px free below it.
class Hinweis : public QLabel
{
    Q_OBJECT
public:
    explicit Hinweis(const QString &text, QWidget *parent = nullptr);
};

// The text shown where a list or table has no rows.
class LeerHinweis : public QLabel
{
    Q_OBJECT
public:
    explicit LeerHinweis(const QString &text, QWidget *parent = nullptr);
};

} // namespace quorvel
