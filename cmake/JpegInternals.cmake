# The JPEG decoder reaches into libjpeg's internals (jpegint.h): it hooks the
# coefficient controller's consume_data and reads the input controller and
# the entropy decoder, and the coefficient store takes over the memory
# manager's virtual block arrays, relying on the order and the rows in which
# the decompressor requests and accesses them (block smoothing reads DC
# values two block rows beyond). All of that is libjpeg-turbo 2.1's: 2.0
# smooths from fewer rows, and 3.0 (2.1.90 was its first beta) lays out the
# internal structures differently under the same soname. So the build takes
# libjpeg-turbo from 2.1.0 up to, not including, 2.1.90, and the Debian
# package depends on that same range.
set(DUOVAK_JPEG_TURBO_FROM 2.1.0)
set(DUOVAK_JPEG_TURBO_BELOW 2.1.90)

function(duovak_version_number version out)
    string(REPLACE "." ";" parts "${version}")
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    math(EXPR number "${major} * 1000000 + ${minor} * 1000 + ${patch}")
    set(${out} ${number} PARENT_SCOPE)
endfunction()

function(duovak_check_jpeg_internals)
    # What the headers say, for the message; the compiled check below reads
    # the very headers the build includes.
    file(GLOB configs "${JPEG_INCLUDE_DIR}/jconfig*.h" "${JPEG_INCLUDE_DIR}/*/jconfig.h")
    set(found "no LIBJPEG_TURBO_VERSION in ${JPEG_INCLUDE_DIR}: not libjpeg-turbo")
    foreach(config IN LISTS configs)
        file(STRINGS "${config}" line REGEX "^#define[\t ]+LIBJPEG_TURBO_VERSION[\t ]")
        if(line)
            string(REGEX REPLACE "^#define[\t ]+LIBJPEG_TURBO_VERSION[\t ]+([^\t ]+).*" "\\1"
                   found "${line}")
            set(found "libjpeg-turbo ${found} (${config})")
            break()
        endif()
    endforeach()

    duovak_version_number(${DUOVAK_JPEG_TURBO_FROM} from)
    duovak_version_number(${DUOVAK_JPEG_TURBO_BELOW} below)
    include(CheckCXXSourceCompiles)
    include(CMakePushCheckState)
    cmake_push_check_state(RESET)
    # Checked on every configure: a libjpeg upgraded under a build tree
    # must not pass on an earlier answer.
    unset(DUOVAK_JPEG_INTERNALS_KNOWN CACHE)
    set(CMAKE_REQUIRED_LIBRARIES JPEG::JPEG)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("
        #include <cstddef>
        #include <cstdio>
        #include <jpeglib.h>
        #include <jpegint.h>
        #ifndef LIBJPEG_TURBO_VERSION_NUMBER
        #error not libjpeg-turbo
        #endif
        static_assert(LIBJPEG_TURBO_VERSION_NUMBER >= ${from} &&
                      LIBJPEG_TURBO_VERSION_NUMBER < ${below}, \"version\");
        // Samples are read as bytes; blocks as 64 16-bit coefficients.
        static_assert(BITS_IN_JSAMPLE == 8 && sizeof(JSAMPLE) == 1, \"samples\");
        static_assert(DCTSIZE2 == 64 && sizeof(JCOEF) == 2 && sizeof(JBLOCK) == 128, \"blocks\");
        int main() {
            jpeg_decompress_struct info{};
            int (*consume)(j_decompress_ptr) = info.coef->consume_data;
            consume = info.inputctl->consume_input;
            void (*finish)(j_decompress_ptr) = info.inputctl->finish_input_pass;
            const boolean flags = info.inputctl->has_multiple_scans || info.entropy->insufficient_data;
            const bool preload = info.global_state == DSTATE_PRELOAD;
            info.mem->request_virt_barray = nullptr;
            info.mem->realize_virt_arrays = nullptr;
            info.mem->access_virt_barray = nullptr;
            return consume && finish && flags && preload;
        }" DUOVAK_JPEG_INTERNALS_KNOWN)
    cmake_pop_check_state()
    if(NOT DUOVAK_JPEG_INTERNALS_KNOWN)
        message(FATAL_ERROR
            "The JPEG decoder is written for the internals of libjpeg-turbo "
            ">= ${DUOVAK_JPEG_TURBO_FROM} and < ${DUOVAK_JPEG_TURBO_BELOW} "
            "with 8-bit samples; found ${found}. On Debian 12: "
            "apt-get install libjpeg62-turbo-dev.")
    endif()
endfunction()

duovak_check_jpeg_internals()
