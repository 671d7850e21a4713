#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace quorvel {

// The host answered a channel call with an error.
class PlattformFehler : public std::runtime_error
{
public:
    PlattformFehler(QString code, QString nachricht)
        : std::runtime_error(nachricht.toStdString()), code(std::move(code)), nachricht(std::move(nachricht))
    {
    }
    QString code;
    QString nachricht;
};

// The host has no handler for the channel (the app runs without its host, as in tests).
class KeinHandler : public std::runtime_error
{
public:
    explicit KeinHandler(const QString &kanal) : std::runtime_error("Kein Handler für " + kanal.toStdString()) {}
};

// The host's handler does not know the method.
class NichtImplementiert : public std::runtime_error
{
public:
    explicit NichtImplementiert(const QString &methode)
        : std::runtime_error("Nicht implementiert: " + methode.toStdString())
    {
    }
};

// A named method channel between the app logic and its host. A call carries a method name and
// a copied argument; the handler that the host registered answers with a copied value or
// throws PlattformFehler / NichtImplementiert.
class MethodenKanal
{
public:
    using Handler = std::function<QVariant(const QString &methode, const QVariant &argument)>;

    explicit MethodenKanal(QString name) : m_name(std::move(name)) {}

    QCoro::Task<QVariant> rufe(QString methode, QVariant argument = QVariant()) const;

    // The host's side; an empty handler removes it.
    static void setzeHandler(const QString &kanal, Handler handler);

private:
    QString m_name;
};

} // namespace quorvel
