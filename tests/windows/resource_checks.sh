# What the Windows resource checks share, sourced by them: an executable's icon and its version block, as Explorer
# reads them, with wrestool. Each check ends the script with a FAIL line when it does not hold. A POSIX shell has
# no local variables: the checks' own names start with an underscore, to leave the caller's alone.
fail() { echo "FAIL: $*" >&2; exit 1; }

# The ICO holds one image, and one of the executable's icon resources is that image, byte for byte.
check_icon() {
    _exe=$1 _ico=$2
    [ "$(od -An -tu2 -j4 -N2 "$_ico" | tr -d ' ')" = 1 ] || fail "$_ico holds more than one image; compare each"
    _scratch=$(mktemp -d)
    tail -c +23 "$_ico" >"$_scratch/ico_image"
    _found=no
    for _name in $(wrestool -l --type=3 "$_exe" | sed -n 's/.*--name=\([0-9]*\).*/\1/p'); do
        wrestool -x --raw --type=3 --name="$_name" "$_exe" | cmp -s "$_scratch/ico_image" - && _found=yes
    done
    rm -rf "$_scratch"
    [ "$_found" = yes ] || fail "no icon of $_exe is the image of $_ico"
}

# The version block's texts are UTF-16; FileVersion and ProductVersion are the project's version.
check_version() {
    _exe=$1 _version=$2
    _texts=$(wrestool -x --raw --type=16 "$_exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' ' ')
    for _field in FileVersion ProductVersion; do
        echo "$_texts" | grep -Eq "$_field +$(echo "$_version" | sed 's/\./\\./g') " ||
            fail "$_field of $_exe is not $_version in: $_texts"
    done
}
