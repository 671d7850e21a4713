#pragma once

#include <QWidget>

#include <functional>

namespace quorvel {

class Verweis;
class ZeilenText;

// The breadcrumb line of a page in the small text style: a link back (in the primary colour),
// " › " and the page's title, which is cut with an ellipsis when the line is too short. Keys:
// "brotkrumen", "brotkrumen-bereich" (the link), "brotkrumen-titel".
class Krumen : public QWidget
{
    Q_OBJECT
public:
    Krumen(const QString &zurueck, std::function<void()> onZurueck, const QString &titel, QWidget *parent = nullptr);

    void setzeTitel(const QString &titel);
    QString titel() const;
    Verweis *verweis() const { return m_verweis; }

private:
    Verweis *m_verweis;
    ZeilenText *m_titel;
};

} // namespace quorvel
