/*
 * Builds a short-lived certificate chain in memory with OpenSSL and hands it over as Qt objects.
 * One builder makes both certificates: first a CA signed with its own key, then a server
 * certificate for localhost signed with the CA's key. Each result is written as PEM and parsed
 * again by Qt, so the OpenSSL objects can go when the function returns. When a checked OpenSSL
 * call fails, a std::runtime_error carries OpenSSL's error text.
 */
#include "testzertifikate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quorvel::test {

namespace {

// The release function is a template argument, so each pointer type frees with its matching
// OpenSSL call. BIO takes BIO_free_all because BIO_free returns an int and would not fit the
// signature.
template<class T, void (*freigeben)(T *)>
struct OsslFrei
{
    void operator()(T *p) const { freigeben(p); }
};
using OsslSchluessel = std::unique_ptr<EVP_PKEY, OsslFrei<EVP_PKEY, EVP_PKEY_free>>;
using OsslZertifikat = std::unique_ptr<X509, OsslFrei<X509, X509_free>>;
using OsslBio = std::unique_ptr<BIO, OsslFrei<BIO, BIO_free_all>>;

[[noreturn]] void osslFehler(const char *was)
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error(std::string("Testzertifikat: ") + was + ": " + text);
}

void osslPruefe(int ergebnis, const char *was)
{
    // X509_sign returns the signature's length on success, not 1, so anything above zero has to
    // pass.
    if (ergebnis <= 0)
        osslFehler(was);
}

OsslSchluessel osslNeuerSchluessel()
{
    OsslSchluessel schluessel(EVP_EC_gen("P-256"));
    if (!schluessel)
        osslFehler("EC-Schlüssel");
    return schluessel;
}

QByteArray osslZufallHex(int bytes)
{
    QByteArray roh(bytes, '\0');
    osslPruefe(RAND_bytes(reinterpret_cast<unsigned char *>(roh.data()), bytes), "Zufall");
    return roh.toHex();
}

void osslErweiterung(X509 *zertifikat, X509V3_CTX *ctx, int nid, const char *wert)
{
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, wert);
    if (!ext)
        osslFehler(wert);
    const int ok = X509_add_ext(zertifikat, ext, -1);
    // X509_add_ext stores a copy, so this one is freed here, before the check that may throw.
    X509_EXTENSION_free(ext);
    osslPruefe(ok, "Erweiterung");
}

// A certificate for `schluessel` with the common name `name`, signed by `aussteller` (itself
// when null) with `ausstellerSchluessel`.
OsslZertifikat osslZertifikat(EVP_PKEY *schluessel, const QByteArray &name, X509 *aussteller,
                              EVP_PKEY *ausstellerSchluessel, bool istCa)
{
    OsslZertifikat z(X509_new());
    if (!z)
        osslFehler("X509_new");
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    osslPruefe(X509_set_version(z.get(), 2), "Version");

    BIGNUM *seriennummer = BN_new();
    // At most 63 bits keep the serial number positive within eight bytes.
    osslPruefe(BN_rand(seriennummer, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), "Seriennummer");
    const bool serieOk = BN_to_ASN1_INTEGER(seriennummer, X509_get_serialNumber(z.get())) != nullptr;
    BN_free(seriennummer);
    osslPruefe(serieOk ? 1 : 0, "Seriennummer");

    if (!X509_gmtime_adj(X509_getm_notBefore(z.get()), -24 * 3600)
        || !X509_gmtime_adj(X509_getm_notAfter(z.get()), 30 * 24 * 3600))
        osslFehler("Gültigkeit");
    osslPruefe(X509_set_pubkey(z.get(), schluessel), "Schlüssel");

    X509_NAME *subjekt = X509_get_subject_name(z.get());
    osslPruefe(X509_NAME_add_entry_by_txt(subjekt, "O", MBSTRING_UTF8,
                                          reinterpret_cast<const unsigned char *>("Quorvel Test"), -1, -1, 0),
               "Name");
    osslPruefe(X509_NAME_add_entry_by_txt(subjekt, "CN", MBSTRING_UTF8,
                                          reinterpret_cast<const unsigned char *>(name.constData()), -1, -1, 0),
               "Name");
    // The issuer name is copied from the signer's subject, so for the self-signed CA both name
    // entries must already be set.
    X509 *signierer = aussteller ? aussteller : z.get();
    osslPruefe(X509_set_issuer_name(z.get(), X509_get_subject_name(signierer)), "Aussteller");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // From this context "hash" takes the public key to digest and "keyid" the issuer's key
    // identifier. The public key must therefore be set before, and the CA needs an identifier of
    // its own.
    X509V3_set_ctx(&ctx, signierer, z.get(), nullptr, nullptr, 0);
    if (istCa) {
        osslErweiterung(z.get(), &ctx, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        osslErweiterung(z.get(), &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        osslErweiterung(z.get(), &ctx, NID_subject_key_identifier, "hash");
    } else {
        osslErweiterung(z.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE");
        osslErweiterung(z.get(), &ctx, NID_key_usage, "critical,digitalSignature");
        osslErweiterung(z.get(), &ctx, NID_ext_key_usage, "serverAuth");
        // Clients check the host against these entries, so a connection by name and one by address
        // both match.
        osslErweiterung(z.get(), &ctx, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        osslErweiterung(z.get(), &ctx, NID_subject_key_identifier, "hash");
        osslErweiterung(z.get(), &ctx, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last, because the signature covers all fields and extensions set above.
    osslPruefe(X509_sign(z.get(), ausstellerSchluessel, EVP_sha256()), "Signatur");
    return z;
}

QByteArray osslPem(const std::function<int(BIO *)> &schreibe)
{
    OsslBio bio(BIO_new(BIO_s_mem()));
    if (!bio)
        osslFehler("BIO");
    osslPruefe(schreibe(bio.get()), "PEM");
    char *daten = nullptr;
    const long laenge = BIO_get_mem_data(bio.get(), &daten);
    // The bytes belong to the BIO and go with it, so the QByteArray takes a copy.
    return QByteArray(daten, laenge);
}

} // namespace

TestZertifikate erzeugeTestZertifikate()
{
    const OsslSchluessel caSchluessel = osslNeuerSchluessel();
    // Eight random bytes give 16 hex digits, so the name has 32 characters, below the 64 a common
    // name may have.
    const OsslZertifikat ca = osslZertifikat(caSchluessel.get(), "Quorvel Test-CA " + osslZufallHex(8), nullptr,
                                             caSchluessel.get(), true);
    const OsslSchluessel serverSchluessel = osslNeuerSchluessel();
    const OsslZertifikat server =
        osslZertifikat(serverSchluessel.get(), "localhost", ca.get(), caSchluessel.get(), false);

    TestZertifikate ergebnis;
    ergebnis.ca = QSslCertificate(osslPem([&](BIO *b) { return PEM_write_bio_X509(b, ca.get()); }));
    ergebnis.server = QSslCertificate(osslPem([&](BIO *b) { return PEM_write_bio_X509(b, server.get()); }));
    // Without a cipher the key is written unencrypted, so QSslKey needs no passphrase.
    ergebnis.serverSchluessel = QSslKey(osslPem([&](BIO *b) {
                                            return PEM_write_bio_PrivateKey(b, serverSchluessel.get(), nullptr,
                                                                            nullptr, 0, nullptr, nullptr);
                                        }),
                                        QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    // Qt's constructors do not throw on PEM they cannot read; they yield null objects.
    if (ergebnis.ca.isNull() || ergebnis.server.isNull() || ergebnis.serverSchluessel.isNull())
        throw std::runtime_error("Testzertifikat: Qt liest das erzeugte PEM nicht");
    return ergebnis;
}

QList<QByteArray> alsPem(const QList<QSslCertificate> &zertifikate)
{
    QList<QByteArray> pem;
    for (const QSslCertificate &zertifikat : zertifikate)
        pem.append(zertifikat.toPem());
    return pem;
}

} // namespace quorvel::test
