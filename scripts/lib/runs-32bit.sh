# shellcheck shell=bash
# Sourced by the scripts that set up or test the 32-bit build.
#   machine_runs_32bit_programs   true when this machine's kernel runs a 32-bit x86 program
#   wine32_installed              true when Wine's 32-bit loader (Debian's wine32:i386) is there:
#                                 with it, wine64 starts a 32-bit exe in a 64-bit prefix
#   why_no_win32_tests            prints, in one line, why the 32-bit build's tests cannot run
#                                 here and returns 0; returns 1 when they can
# Older machines of this kind ran none; newer ones have the kernel's 32-bit emulation. Asked of a
# tiny program of its own (it exits with 42), built with the assembler and linker at hand.
machine_runs_32bit_programs() {
  local dir status=0
  dir=$(mktemp -d)
  printf '.globl _start\n_start:\n  movl $1, %%eax\n  movl $42, %%ebx\n  int $0x80\n' >"$dir/exit42.s"
  if as --32 -o "$dir/exit42.o" "$dir/exit42.s" 2>/dev/null && ld -m elf_i386 -o "$dir/exit42" "$dir/exit42.o" 2>/dev/null; then
    "$dir/exit42" 2>/dev/null || status=$?
  fi
  rm -rf "$dir"
  [ "$status" = 42 ]
}

wine32_installed() { [ -x /usr/lib/wine/wine ]; }

why_no_win32_tests() {
  if ! machine_runs_32bit_programs; then
    echo "this machine runs no 32-bit programs: the 32-bit build's tests are left out"
  elif ! wine32_installed; then
    echo "Wine's 32-bit loader (wine32:i386, scripts/setup.sh installs it as root) is missing: the 32-bit build's tests are left out"
  else
    return 1
  fi
}
