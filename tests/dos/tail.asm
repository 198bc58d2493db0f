; A DOS program for the tests: writes the command tail it was given, exactly
; as DOS handed it over, to a file, and exits.
;   nasm -f bin -o BLOOD.COM -DOUTPUT="'BLOOD.TXT'" tail.asm
%ifndef OUTPUT
%define OUTPUT 'TAIL.TXT'
%endif
        org 100h
        mov ah, 3Ch          ; create the file
        xor cx, cx
        mov dx, fname
        int 21h
        jc done
        mov bx, ax
        mov ah, 40h          ; write the tail: its length at 80h, its text at 81h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h
        mov ah, 3Eh          ; close
        int 21h
done:   mov ax, 4C00h
        int 21h
fname   db OUTPUT, 0
