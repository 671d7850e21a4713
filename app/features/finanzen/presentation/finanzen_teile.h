#pragma once

#include "core/async/taskscope.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "features/finanzen/models/finanzen.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// The small controls of the finance tables.
namespace quorvel::finanzen {

// The state of an open item as a short text in medium weight: "bezahlt" in the primary colour,
// "<tage> Tage überfällig" in the error colour, "teilweise bezahlt" in the tertiary colour,
// otherwise "offen" muted.
QLabel *plakette(const OffenerPosten &posten);

// The payments button of an open item: a small outlined pill with an info icon and the count.
class InfoKnopf final : public Klickflaeche
{
    Q_OBJECT
public:
    InfoKnopf(int anzahl, std::function<void()> onKlick, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_zahl;
};

// A small outlined button with a German date; a click opens the calendar from 1 January five
// years back to 1 January of next year (counted from the clock), on the shown date or today,
// and hands a picked day on as ISO date. Cancelling does nothing.
class KleinesDatum final : public QWidget
{
    Q_OBJECT
public:
    KleinesDatum(QString datum, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    void setzeDatum(const QString &datum);
    QString datum() const { return m_datum; }
    Knopf *knopf() const { return m_knopf; }

    // The days the calendar offers and the one it opens on, seen from `heute`.
    static QDate ersterTag(QDate heute);
    static QDate letzterTag(QDate heute);
    static QDate anfangsTag(const QString &datum, QDate heute);

private:
    void waehlen();

    QString m_datum;
    std::function<void(const QString &)> m_onChanged;
    Knopf *m_knopf;
    TaskScope m_scope{QStringLiteral("Zahlungsdatum nicht gewählt")};
};

// The right every write of the finance area needs.
inline QString rechtAendern()
{
    return QStringLiteral("finance.manage");
}

// Today's date of the clock as ISO text.
QString heuteIso();

} // namespace quorvel::finanzen
