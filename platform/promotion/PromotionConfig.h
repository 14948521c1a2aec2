// PromotionConfig: the promotion client's built-in values as one named setting with their defaults.
// Start-up hands it to CHttpServer before the manager is made; the app may change fields first (the
// command line's --promotion-url). Nothing here is stored.
#pragma once

#include <cstddef>
#include <string>

struct PromotionConfig {
    // Scheme, host and optional port of the promotion server, no path. Only http and https are used;
    // anything else switches the client off (nothing is sent). The studio's server name goes here.
    std::string baseUrl = "https://promotion.quilvane.example";
    // PEM file of the certificates to trust for https; empty uses the system's store.
    std::string caFile;

    // ---- Icon downloads ---------------------------------------------------------------------------
    long connectTimeoutSeconds = 10;
    // A download slower than lowSpeedBytes per second for this long is given up.
    long lowSpeedSeconds = 15;
    long lowSpeedBytes = 16;
    std::size_t maxIconBytes = 1u << 20;

    // ---- Replies ----------------------------------------------------------------------------------
    std::size_t maxReplyBytes = 256u << 10;
    std::size_t maxEntries = 32;
    // Display names are cut to this many code points.
    std::size_t maxNameLength = 64;
    // Store links and icon URLs longer than this make their entry unusable.
    std::size_t maxUrlLength = 2048;
    // A longer "SN" counts as missing.
    std::size_t maxSnLength = 128;
};
