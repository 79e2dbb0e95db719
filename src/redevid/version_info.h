/* The program's version block: the one source of the Windows version resource and of the
   strings the native build compiles in. Plain #defines so that the resource compiler reads it. */
#pragma once

#define REDEVID_VERSION_NUMBERS 1, 0, 0, 1
#define REDEVID_FILE_DESCRIPTION "Sterownik drukarki fiskalnej - Zenlor"
#define REDEVID_COMPANY_NAME "Zenlor"
#define REDEVID_LEGAL_COPYRIGHT "Zenlor"
#define REDEVID_FILE_VERSION "1.0.0.1"
#define REDEVID_PRODUCT_VERSION "1.0.0.1"
#define REDEVID_INTERNAL_NAME "redevid"
#define REDEVID_ORIGINAL_FILENAME "redevid.exe"
#define REDEVID_PRODUCT_NAME "REDEVID"
#define REDEVID_COMMENTS "Sterownik drukarki fiskalnej"
#define REDEVID_LEGAL_TRADEMARKS "Zenlor"
/* US English, Unicode string table. */
#define REDEVID_LANGUAGE 0x0409
#define REDEVID_CODE_PAGE 0x04B0
#define REDEVID_TRANSLATION_KEY "040904B0"
