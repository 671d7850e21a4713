#pragma once

#include "schrift.h"

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

// The label of a field: the title, " *" when the field is required; 5 px below it.
class Beschriftung : public AbsatzLabel
{
    Q_OBJECT
public:
    Beschriftung(const QString &titel, bool pflicht, QWidget *parent = nullptr);

    void setze(const QString &titel, bool pflicht);

protected:
    bool event(QEvent *e) override;
};

// A hint paragraph between fields, 15 px free below it.
class FeldHinweis : public AbsatzLabel
{
    Q_OBJECT
public:
    explicit FeldHinweis(const QString &hinweis, QWidget *parent = nullptr);
};

struct FeldHuellenParameter
{
    QWidget *kind = nullptr;
    QString label = {}; // empty: no label
    bool pflicht = false;
    QString hinweis = {};
    QString fehler = {}; // shown instead of the hint
    bool mitAbstand = false; // 15 px free below
};

// What gives any field its label above and its error or hint line below, stretched to the
// available width.
class FeldHuelle : public QWidget
{
    Q_OBJECT
public:
    explicit FeldHuelle(FeldHuellenParameter parameter, QWidget *parent = nullptr);

    void setzeFehler(const QString &fehler);
    void setzeHinweis(const QString &hinweis);
    // A new label (a field whose meaning follows a choice); the required mark stays as it was.
    void setzeLabel(const QString &label);
    QString fehler() const { return m_fehler; }

    QWidget *kind() const { return m_kind; }
    // The line under the field: the error when there is one, else the hint; nullptr when
    // neither is shown.
    QLabel *zeileUnten() const;

protected:
    bool event(QEvent *e) override;
    // For fields that build their control after the frame: puts `kind` between label and line.
    void setzeKind(QWidget *kind);

private:
    void zeigeZeileUnten();
    // The control inside `kind` that takes the focus (the label names it), or nullptr.
    QWidget *beschrifteteEingabe() const;
    void verbindeBeschriftung();

    QWidget *m_kind;
    Beschriftung *m_beschriftung = nullptr;
    AbsatzLabel *m_unten;
    QString m_label;
    bool m_pflicht = false;
    QString m_benannt; // the accessible name this wrapper gave the input
    QString m_hinweis;
    QString m_fehler;
};

} // namespace quorvel
