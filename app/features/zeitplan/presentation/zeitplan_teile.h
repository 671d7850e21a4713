#pragma once

#include "core/ui/auswahlfeld.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace quorvel {

class Feld;
class FeldRandKnopf;
class Haken;

// The small controls of the schedule's entry form and table.
namespace zeitplan_teile {

// The eight phase kinds in a dropdown (with `label` in the field frame, else alone). A value
// that is none of them shows first as "Phase" and cannot be chosen.
AuswahlFeld *artAuswahl(const QString &label, const QString &wert, std::function<void(const QString &)> onChanged);
// The toggle "hervorheben" of a milestone's important flag.
Haken *hervorheben(bool wert, std::function<void(bool)> onChanged);

} // namespace zeitplan_teile

// The chip "Meilenstein": in the accent colours when the milestone is important, else in the
// neutral ones, as the chip of a phase's kind (`text`) is.
class MeilensteinMarke final : public QWidget
{
    Q_OBJECT
public:
    explicit MeilensteinMarke(bool wichtig, const QString &text = QStringLiteral("Meilenstein"), QWidget *parent = nullptr);

    void setzeWichtig(bool wichtig);
    bool wichtig() const { return m_wichtig; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_wichtig;
    QString m_text;
};

// A time of day as typed ("hh:mm"), with a clock button at its right end that opens a picker
// at the field's time or 09:00; a picked time is written as "HH:MM".
class UhrzeitFeld final : public QWidget
{
    Q_OBJECT
public:
    UhrzeitFeld(const QString &label, std::function<void()> geaendert, QWidget *parent = nullptr);

    QString text() const;
    void setzeText(const QString &text);
    QLineEdit *zeile() const;
    FeldRandKnopf *knopf() const { return m_knopf; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void waehle();
    static QCoro::Task<> waehleIn(QPointer<UhrzeitFeld> selbst, QTime anfang);

    Feld *m_feld;
    FeldRandKnopf *m_knopf;
    std::function<void()> m_geaendert;
};

} // namespace quorvel
