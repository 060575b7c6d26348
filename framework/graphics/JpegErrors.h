// The JPEG library's error handling for its reader and writer: its standard error manager, whose
// fatal errors print their message and jump back into the caller instead of ending the process.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Veze
{

struct JpegErrorManager
{
    jpeg_error_mgr mPublic;
    std::jmp_buf mJump;
};

// Installed as error_exit: longjmp to mJump of the manager.
[[noreturn]] inline void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->mJump, 1);
}

} // namespace Veze
