#pragma once

#include "core/ui/aktion.h"
#include "features/kosten/models/kosten.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::kosten {

// How a row or card of the cost page tells the page whether it holds typed but unsaved input
// (the row is known by its address).
using Melde = std::function<void(const void *zeile, bool ungespeichert)>;

} // namespace quorvel::kosten

// Shared routines of the cost cards, also used by the mailbox and the documents of a project.
namespace quorvel::kosten::bausteine {

// Downloads a file with `laden` and opens it with the system; a failed download shows its
// error, a file the system does not open "Die Datei liess sich nicht öffnen.".
QCoro::Task<> dateiAnsehen(QWidget *kontext, std::function<QCoro::Task<QByteArray>()> laden, QString name);

// The texts of the messages in one snack bar, one per line; nothing for none.
void zeigeMeldungen(QWidget *kontext, const QList<Meldung> &meldungen);

// One receipt or offer file ("PDF oder Bild"); none when the user cancels.
QCoro::Task<std::optional<QString>> belegWaehlen();

// The dialog that blocks the window while a write of mitSperre runs: a spinner and the text.
// Neither Escape nor a click beside it closes it.
class SperrDialog final : public QDialog
{
    Q_OBJECT
public:
    SperrDialog(const QString &text, QWidget *parent);

    // Closes the dialog; it frees itself.
    void schliesse();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void reject() override {}

private:
    bool m_schliesst = false;
};

namespace detail {

// Opens the busy dialog over the window of `kontext` and closes it when the holder dies.
class Sperre
{
public:
    Sperre(QWidget *kontext, const QString &text);
    ~Sperre();
    Sperre(const Sperre &) = delete;
    Sperre &operator=(const Sperre &) = delete;

private:
    QPointer<SperrDialog> m_dialog;
};

} // namespace detail

// Runs a write behind the busy dialog with `text` and under aktion::mitFehleranzeige: its
// result, or nothing after a failure (whose message is shown). The dialog is closed after the
// write however it ended.
template<class T>
QCoro::Task<aktion::Ausgang<T>> mitSperre(QWidget *kontext, QString text, QCoro::Task<T> aktion)
{
    const detail::Sperre sperre(kontext, text);
    aktion::Ausgang<T> ergebnis = co_await aktion::mitFehleranzeige(kontext, std::move(aktion));
    co_return ergebnis;
}

} // namespace quorvel::kosten::bausteine
