// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Reads the metainfo file's content rating as software centres do, through libappstream, and
// fails on any attribute that AppStream does not know or whose level it cannot read: neither
// appstreamcli validate nor a software centre reports those, they leave them out of the age.
//   oars METAINFO_FILE
#include <appstream.h>

#include <cstdio>
#include <cstring>

namespace {

// The content_attribute elements written in the file; AppStream drops one whose level it cannot
// read.
unsigned attributesInFile(const char *path)
{
    g_autofree gchar *text = nullptr;
    if (!g_file_get_contents(path, &text, nullptr, nullptr))
        return 0;
    unsigned count = 0;
    for (const char *at = text; (at = std::strstr(at, "<content_attribute ")); ++at)
        ++count;
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s METAINFO_FILE\n", argv[0]);
        return 2;
    }
    g_autoptr(AsMetadata) metadata = as_metadata_new();
    as_metadata_set_format_style(metadata, AS_FORMAT_STYLE_METAINFO);
    g_autoptr(GFile) file = g_file_new_for_path(argv[1]);
    g_autoptr(GError) error = nullptr;
    if (!as_metadata_parse_file(metadata, file, AS_FORMAT_KIND_XML, &error)) {
        std::fprintf(stderr, "FAIL: %s: %s\n", argv[1], error->message);
        return 1;
    }
    AsComponent *component = as_metadata_get_component(metadata);
    GPtrArray *ratings = component ? as_component_get_content_ratings(component) : nullptr;
    if (!ratings || ratings->len != 1) {
        std::fprintf(stderr, "FAIL: expected one content rating, found %u\n",
                     ratings ? ratings->len : 0);
        return 1;
    }
    auto *rating = static_cast<AsContentRating *>(g_ptr_array_index(ratings, 0));
    int status = 0;
    if (g_strcmp0(as_content_rating_get_kind(rating), "oars-1.1") != 0) {
        std::fprintf(stderr, "FAIL: the rating is of kind '%s', not oars-1.1\n",
                     as_content_rating_get_kind(rating));
        status = 1;
    }
    g_autofree const gchar **known = as_content_rating_get_all_rating_ids();
    g_autofree const gchar **ids = as_content_rating_get_rating_ids(rating);
    unsigned read = 0;
    for (const gchar **id = ids; id && *id; ++id) {
        ++read;
        const AsContentRatingValue value = as_content_rating_get_value(rating, *id);
        std::printf("%s: %s\n", *id, as_content_rating_value_to_string(value));
        if (!g_strv_contains(known, *id)) {
            std::fprintf(stderr, "FAIL: AppStream knows no attribute '%s'\n", *id);
            status = 1;
        } else if (value == AS_CONTENT_RATING_VALUE_UNKNOWN) {
            std::fprintf(stderr, "FAIL: '%s' has no level AppStream reads\n", *id);
            status = 1;
        }
    }
    const unsigned written = attributesInFile(argv[1]);
    if (read == 0 || read != written) {
        std::fprintf(stderr, "FAIL: AppStream reads %u of the file's %u attributes\n", read,
                     written);
        status = 1;
    }
    std::printf("minimum age: %u\n", as_content_rating_get_minimum_age(rating));
    return status;
}
