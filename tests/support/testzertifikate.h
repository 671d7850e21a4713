#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace quorvel::test {

// A throw-away CA and a server certificate it signed, for DNS:localhost and IP:127.0.0.1
// (EC P-256, valid from a day ago for 30 days). Made in memory; nothing touches the disk.
// Every call makes a CA with a subject of its own: two test CAs with the same subject make
// the TLS handshake pick the wrong issuer.
struct TestZertifikate
{
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey serverSchluessel;
};

TestZertifikate erzeugeTestZertifikate();

// The certificates in PEM, as the app's clients take the authorities they trust.
QList<QByteArray> alsPem(const QList<QSslCertificate> &zertifikate);

} // namespace quorvel::test
