#pragma once

#include "aktion.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

namespace quorvel {

// The dialog that blocks the window while a write of aktion::mitSperre runs: a spinner and the
// text. Neither Escape nor a click beside it closes it.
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

namespace aktion {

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

// Runs a write behind the busy dialog with `text` and under mitFehleranzeige: its result, or
// nothing after a failure (whose message is shown). The dialog is closed after the write however
// it ended.
template<class T>
QCoro::Task<Ausgang<T>> mitSperre(QWidget *kontext, QString text, QCoro::Task<T> aktion)
{
    const detail::Sperre sperre(kontext, text);
    Ausgang<T> ergebnis = co_await mitFehleranzeige(kontext, std::move(aktion));
    co_return ergebnis;
}

// The same with the `neuLesen` of mitFehleranzeige for a write that was carried out although
// its answer could not be read.
template<class T>
QCoro::Task<Ausgang<T>> mitSperre(QWidget *kontext, QString text, QCoro::Task<T> aktion, std::function<void()> neuLesen)
{
    const detail::Sperre sperre(kontext, text);
    Ausgang<T> ergebnis = co_await mitFehleranzeige(kontext, std::move(aktion), std::move(neuLesen));
    co_return ergebnis;
}

} // namespace aktion

} // namespace quorvel
