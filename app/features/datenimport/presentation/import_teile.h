#pragma once

#include "features/datenimport/models/import_modelle.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class Klappzeile;

// The busy strip of the import page: a bar that keeps moving and the step's text below it
// ("Bitte warten …" without one). Key "import-laeuft".
class ImportLaeuft : public QWidget
{
    Q_OBJECT
public:
    explicit ImportLaeuft(QWidget *parent = nullptr);

    void setzeText(const std::optional<QString> &text);
    QString text() const;

private:
    QLabel *m_text;
};

// A block of instructions, closed at first: its title, and when opened its text in small type.
class ImportAnleitung : public QWidget
{
    Q_OBJECT
public:
    ImportAnleitung(const QString &titel, const QString &text, QWidget *parent = nullptr);

    Klappzeile *zeile() const { return m_zeile; }

private:
    Klappzeile *m_zeile;
};

namespace import_inhalt {

// "Import zurückgenommen": the server's report and the entries the undo left in place, one
// "• " line each; closed with "OK" or a click beside it.
QCoro::Task<> zeigeGeblieben(QWidget *kontext, ImportRuecknahme ruecknahme);

} // namespace import_inhalt

} // namespace quorvel
